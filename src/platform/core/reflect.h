#pragma once
// Reflection of settings records: one table per record type drives the scene
// file parser, the validator, the defaults of a new record and the generated
// JSON Schema.
//
//   struct Pohyb {
//       float rychlost = 2.f;        // speed (m/s)
//       static void Reflect(pf::Fields<Pohyb>& f) { f.Add("rychlost", &Pohyb::rychlost); }
//   };
//
// Supported field types: bool, int32, uint32, float, double, std::string,
// enums with EnumNames (below), Vector2, Vector3, Quaternion (Euler degrees),
// Color, Curve, LayerMask, records with Reflect, std::vector of any of these,
// Ref<GameObject>, Ref<Transform>, Ref<component type>, TemplateRef, AssetRef
// and SceneEvent.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/curve.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace pf {

using Json = nlohmann::json;

class Component;
class GameObject;
class Transform;
struct Template;
struct TypeInfo;

// Bit i set = layer i included.
struct LayerMask {
    uint32_t bits = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask Everything() { return {0xFFFFFFFFu}; }
    static LayerMask Nothing() { return {0}; }
};

// A template (shared object tree) from the scene file or content/templates/.
struct TemplateRef {
    const Template* target = nullptr;
    explicit operator bool() const { return target != nullptr; }
};

// A file under content/assets/, by its path relative to content/.
struct AssetRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
};

// Enumerations read by member name (the number is accepted too). A game enum
// provides, next to its declaration:
//   inline constexpr pf::EnumEntry<ModHry> kModHryNames[] = {{"Platform", ModHry::Platform}, …};
//   constexpr std::span<const pf::EnumEntry<ModHry>> EnumNames(ModHry) { return kModHryNames; }
template <class E>
struct EnumEntry {
    const char* name;
    E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {EnumNames(e)};
};

template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& entry : EnumNames(E{})) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::to_string(static_cast<long long>(value));
}

// Reading context: error reporting with the location, deferred reference
// resolution and project lookups. The scene loader implements it.
class LoadContext;

// Names one step of a reader's field path for as long as it lives, so every
// way out of a block leaves the path as it found it.
class FieldScope {
public:
    FieldScope(LoadContext& context, std::string_view name);
    FieldScope(LoadContext& context, size_t index);
    ~FieldScope();
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& context;
};

class LoadContext {
public:
    virtual ~LoadContext() = default;

    // Records one error at the current location (file, object, component, field path).
    virtual void Error(std::string_view message) = 0;
    // Runs `resolve` after every object of the file exists, at the current location.
    virtual void Defer(std::function<void(LoadContext&)> resolve) = 0;
    // Resolve reference strings ("@id", "@id/Child", "/Root/Child", "…#Type[1]").
    // On failure they record an error and return nullptr.
    virtual GameObject* ResolveObject(std::string_view ref) = 0;
    virtual Component* ResolveComponent(std::string_view ref, const char* expectedType,
                                        bool (*matches)(const Component*)) = 0;
    virtual const Template* ResolveTemplate(std::string_view name) = 0;
    virtual bool AssetExists(std::string_view path) = 0;
    virtual int LayerIndex(std::string_view name) const = 0;  // -1 when unknown
    virtual bool TagExists(std::string_view tag) const = 0;
    // Resolves a scene action (target, method, arguments) into an entry.
    virtual void ReadAction(const Json& value, SceneEvent::Entry& out) = 0;

    void PushField(std::string_view name);
    void PushIndex(size_t index);
    void PopField() { fieldPath.pop_back(); }
    std::string FieldPath() const;
    void SetFieldPath(std::vector<std::string> path) { fieldPath = std::move(path); }
    const std::vector<std::string>& FieldPathParts() const { return fieldPath; }

private:
    std::vector<std::string> fieldPath;
};

struct FieldInfo {
    std::string name;
    bool required = false;
    std::function<void(void* record, const Json& value, LoadContext& ctx)> read;
    std::function<Json()> schema;
    std::function<Json(const void* record)> write;  // the value as scene JSON (defaults, docs)
    // Non-empty: a field of older scene files that is no longer read; giving
    // it is an error naming this field, which took its place.
    std::string replacedBy;
};

struct RecordInfo {
    std::vector<FieldInfo> fields;
    const FieldInfo* Find(std::string_view name) const;
};

template <class T>
struct Codec;  // Read(const Json&, T&, LoadContext&), Schema(), Write(const T&)

template <class S>
class Fields;

template <class S>
concept Reflected = requires(Fields<S>& f) {
    S::Reflect(f);
};

template <class S>
const RecordInfo& RecordOf();

template <class S>
class Fields {
public:
    explicit Fields(RecordInfo& info) : info(info) {}

    template <class M>
    Fields& Add(const char* name, M S::*member) {
        return AddField(name, member, false);
    }
    // A field the scene must give (there is no meaningful default).
    template <class M>
    Fields& Required(const char* name, M S::*member) {
        return AddField(name, member, true);
    }
    // A field older scene files used: reading one is an error that points to
    // `replacement` (a field path such as "autoVypnuti.cas"). It has no value,
    // no schema entry and no default.
    Fields& Replaced(const char* name, const char* replacement) {
        FieldInfo f;
        f.name = name;
        f.replacedBy = replacement;
        info.fields.push_back(std::move(f));
        return *this;
    }

private:
    template <class M>
    Fields& AddField(const char* name, M S::*member, bool required) {
        FieldInfo f;
        f.name = name;
        f.required = required;
        f.read = [member](void* record, const Json& value, LoadContext& ctx) {
            Codec<M>::Read(value, static_cast<S*>(record)->*member, ctx);
        };
        f.schema = [] { return Codec<M>::Schema(); };
        f.write = [member](const void* record) {
            return Codec<M>::Write(static_cast<const S*>(record)->*member);
        };
        info.fields.push_back(std::move(f));
        return *this;
    }
    RecordInfo& info;
};

template <class S>
const RecordInfo& RecordOf() {
    static const RecordInfo info = [] {
        RecordInfo r;
        Fields<S> f(r);
        S::Reflect(f);
        return r;
    }();
    return info;
}

// Reads every key of `value` into `record` by the table; unknown keys and
// missing required fields are errors; keys starting with "_" are comments.
void ReadRecord(const RecordInfo& info, void* record, const Json& value, LoadContext& ctx);
Json RecordSchema(const RecordInfo& info);
Json WriteRecord(const RecordInfo& info, const void* record);

// ---- codecs ----

namespace detail {
bool ExpectType(const Json& v, Json::value_t type, const char* what, LoadContext& ctx);
bool ReadNumber(const Json& v, double& out, LoadContext& ctx);
bool ReadFloat(const Json& v, float& out, LoadContext& ctx);
bool ReadFloats(const Json& v, float* out, size_t count, LoadContext& ctx);
Json NumberSchema(const char* type);
Json VectorSchema(size_t count);
Json ReferenceSchema(const char* what);
Json ColorToJson(const Color& c);
Transform& TransformOf(GameObject& object);
const char* RegisteredTypeName(const std::type_info& type);  // the registry's name, else the C++ name
}  // namespace detail

template <>
struct Codec<bool> {
    static void Read(const Json& v, bool& out, LoadContext& ctx);
    static Json Schema() { return {{"type", "boolean"}}; }
    static Json Write(bool v) { return v; }
};
template <>
struct Codec<int32_t> {
    static void Read(const Json& v, int32_t& out, LoadContext& ctx);
    static Json Schema() { return detail::NumberSchema("integer"); }
    static Json Write(int32_t v) { return v; }
};
template <>
struct Codec<uint32_t> {
    static void Read(const Json& v, uint32_t& out, LoadContext& ctx);
    static Json Schema() { return detail::NumberSchema("integer"); }
    static Json Write(uint32_t v) { return v; }
};
template <>
struct Codec<float> {
    static void Read(const Json& v, float& out, LoadContext& ctx);
    static Json Schema() { return detail::NumberSchema("number"); }
    static Json Write(float v) { return v; }
};
template <>
struct Codec<double> {
    static void Read(const Json& v, double& out, LoadContext& ctx);
    static Json Schema() { return detail::NumberSchema("number"); }
    static Json Write(double v) { return v; }
};
template <>
struct Codec<std::string> {
    static void Read(const Json& v, std::string& out, LoadContext& ctx);
    static Json Schema() { return {{"type", "string"}}; }
    static Json Write(const std::string& v) { return v; }
};
template <>
struct Codec<Vector2> {
    static void Read(const Json& v, Vector2& out, LoadContext& ctx);
    static Json Schema() { return detail::VectorSchema(2); }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> {
    static void Read(const Json& v, Vector3& out, LoadContext& ctx);
    static Json Schema() { return detail::VectorSchema(3); }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
// Rotations are written as Euler angles in degrees [x, y, z].
template <>
struct Codec<Quaternion> {
    static void Read(const Json& v, Quaternion& out, LoadContext& ctx);
    static Json Schema() { return detail::VectorSchema(3); }
    static Json Write(const Quaternion& q);
};
template <>
struct Codec<Color> {
    static void Read(const Json& v, Color& out, LoadContext& ctx);
    static Json Schema();
    static Json Write(const Color& c) { return detail::ColorToJson(c); }
};
template <>
struct Codec<Curve> {
    static void Read(const Json& v, Curve& out, LoadContext& ctx);
    static Json Schema();
    static Json Write(const Curve& c);
};
template <>
struct Codec<LayerMask> {
    static void Read(const Json& v, LayerMask& out, LoadContext& ctx);
    static Json Schema();
    static Json Write(const LayerMask& m);
};
template <>
struct Codec<TemplateRef> {
    static void Read(const Json& v, TemplateRef& out, LoadContext& ctx);
    static Json Schema() { return detail::ReferenceSchema("template"); }
    static Json Write(const TemplateRef&) { return nullptr; }
};
template <>
struct Codec<AssetRef> {
    static void Read(const Json& v, AssetRef& out, LoadContext& ctx);
    static Json Schema() { return detail::ReferenceSchema("asset"); }
    static Json Write(const AssetRef& a) { return a.path.empty() ? Json(nullptr) : Json("asset:" + a.path); }
};
template <>
struct Codec<SceneEvent> {
    static void Read(const Json& v, SceneEvent& out, LoadContext& ctx);
    static Json Schema();
    static Json Write(const SceneEvent&) { return Json::array(); }
};

template <NamedEnum E>
struct Codec<E> {
    static void Read(const Json& v, E& out, LoadContext& ctx) {
        if (v.is_string()) {
            for (const auto& entry : EnumNames(E{})) {
                if (v.get_ref<const std::string&>() == entry.name) {
                    out = entry.value;
                    return;
                }
            }
            ctx.Error("unknown member \"" + v.get<std::string>() + "\"");
        } else if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            for (const auto& entry : EnumNames(E{})) {
                if (static_cast<long long>(entry.value) == n) {
                    out = entry.value;
                    return;
                }
            }
            ctx.Error("unknown member " + std::to_string(n));
        } else {
            ctx.Error("expected a member name, got " + std::string(v.type_name()));
        }
    }
    static Json Schema() {
        Json names = Json::array();
        Json numbers = Json::array();
        for (const auto& entry : EnumNames(E{})) {
            names.push_back(entry.name);
            numbers.push_back(static_cast<long long>(entry.value));
        }
        return {{"oneOf", Json::array({{{"enum", names}}, {{"enum", numbers}}})}};
    }
    static Json Write(E v) { return EnumName(v); }
};

template <Reflected S>
struct Codec<S> {
    static void Read(const Json& v, S& out, LoadContext& ctx) { ReadRecord(RecordOf<S>(), &out, v, ctx); }
    static Json Schema() { return RecordSchema(RecordOf<S>()); }
    static Json Write(const S& v) { return WriteRecord(RecordOf<S>(), &v); }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!detail::ExpectType(v, Json::value_t::array, "a list", ctx)) {
            return;
        }
        // Size first: deferred references point into the elements.
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.PushIndex(i);
            Codec<T>::Read(v[i], out[i], ctx);
            ctx.PopField();
        }
    }
    static Json Schema() { return {{"type", "array"}, {"items", Codec<T>::Schema()}}; }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) {
            if constexpr (std::is_same_v<T, bool>) {
                a.push_back(static_cast<bool>(e));
            } else {
                a.push_back(Codec<T>::Write(e));
            }
        }
        return a;
    }
};

template <class T>
struct Codec<Ref<T>> {
    static void Read(const Json& v, Ref<T>& out, LoadContext& ctx) {
        out.Reset();
        if (v.is_null()) {
            return;
        }
        if (!detail::ExpectType(v, Json::value_t::string, "a reference", ctx)) {
            return;
        }
        ctx.Defer([&out, ref = v.get<std::string>()](LoadContext& c) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = c.ResolveObject(ref);
            } else if constexpr (std::is_same_v<T, Transform>) {
                GameObject* o = c.ResolveObject(ref);
                out = o ? &detail::TransformOf(*o) : nullptr;
            } else {
                Component* comp = c.ResolveComponent(
                    ref, detail::RegisteredTypeName(typeid(T)),
                    [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; });
                out = dynamic_cast<T*>(comp);
            }
        });
    }
    static Json Schema() { return detail::ReferenceSchema("object"); }
    static Json Write(const Ref<T>&) { return nullptr; }
};

}  // namespace pf
