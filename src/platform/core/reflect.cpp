/*
 * Reads JSON values into the fields of C++ records, writes them back as JSON and builds matching
 * JSON Schema. ReadRecord looks up each key in the record's field table and calls that field's
 * read function, which ends in a Codec for the member's type; RecordSchema and WriteRecord walk
 * the same table. Problems go to the LoadContext and reading carries on with the next key, so one
 * pass can report several errors. The context's field path is the shared state: each push must be
 * matched by a pop, or later errors name the wrong place.
 */
#include "platform/core/reflect.h"

#include "platform/core/json_file.h"

#include <cmath>
#include <limits>

namespace pf {

// Scopes must end in the reverse order of their creation, because the destructor removes whatever
// part is last on the path.
FieldScope::FieldScope(LoadContext& context, std::string_view name) : context(context) {
    context.PushField(name);
}
FieldScope::FieldScope(LoadContext& context, size_t index) : context(context) {
    context.PushIndex(index);
}
FieldScope::~FieldScope() {
    context.PopField();
}

// Parts carry their own separator, and only the first name goes without a dot: pushing "points",
// index 2 and "x" stores "points", "[2]" and ".x", which FieldPath joins into "points[2].x".
void LoadContext::PushField(std::string_view name) {
    if (fieldPath.empty()) {
        fieldPath.emplace_back(name);
    } else {
        fieldPath.push_back("." + std::string(name));
    }
}

void LoadContext::PushIndex(size_t index) {
    fieldPath.push_back("[" + std::to_string(index) + "]");
}

std::string LoadContext::FieldPath() const {
    std::string out;
    for (const auto& part : fieldPath) {
        out += part;
    }
    return out;
}

// Matches exact names, and the first entry wins if a name was added twice. Replaced fields are
// found too, which lets ReadRecord tell an outdated key from an unknown one. The pointer refers
// into the vector, so adding fields can invalidate it.
const FieldInfo* RecordInfo::Find(std::string_view name) const {
    for (const auto& f : fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// The record must be of the type the table was built for, since the read functions cast the void
// pointer without a check. Members whose key is absent keep the value they had, which is how
// defaults survive.
void ReadRecord(const RecordInfo& info, void* record, const Json& value, LoadContext& ctx) {
    if (!detail::ExpectType(value, Json::value_t::object, "an object", ctx)) {
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (IsCommentKey(key)) {
            continue;  // comment
        }
        const FieldInfo* field = info.Find(key);
        if (!field) {
            ctx.PushField(key);
            ctx.Error("unknown field");
            ctx.PopField();
            continue;
        }
        ctx.PushField(key);
        // This test must come before the read call: a replaced field has no read function, and
        // calling an empty std::function throws.
        if (!field->replacedBy.empty()) {
            ctx.Error("no longer read; use \"" + field->replacedBy + "\" instead");
        } else {
            field->read(record, it.value(), ctx);
        }
        ctx.PopField();
    }
    // Only presence is tested, so a required key with a bad value gets the error from its reader
    // and not a second one here.
    for (const auto& f : info.fields) {
        if (f.required && !value.contains(f.name)) {
            ctx.PushField(f.name);
            ctx.Error("required field is missing");
            ctx.PopField();
        }
    }
}

Json RecordSchema(const RecordInfo& info) {
    Json properties = Json::object();
    Json required = Json::array();
    for (const auto& f : info.fields) {
        // Replaced fields have no schema function to call. Leaving them out also makes the schema
        // refuse their names, as additionalProperties is false.
        if (!f.replacedBy.empty()) {
            continue;
        }
        properties[f.name] = f.schema();
        if (f.required) {
            required.push_back(f.name);
        }
    }
    // The pattern lets keys starting with an underscore through, to agree with the comment keys
    // that ReadRecord skips.
    Json schema = {{"type", "object"},
                   {"properties", properties},
                   {"patternProperties", {{"^_", Json::object()}}},
                   {"additionalProperties", false}};
    // Left out when empty because older JSON Schema drafts forbid an empty required list.
    if (!required.empty()) {
        schema["required"] = required;
    }
    return schema;
}

Json WriteRecord(const RecordInfo& info, const void* record) {
    Json out = Json::object();
    for (const auto& f : info.fields) {
        if (!f.replacedBy.empty()) {
            continue;
        }
        out[f.name] = f.write(record);
    }
    return out;
}

namespace detail {

// Compares the exact stored type. Numbers need is_number instead, because the JSON library keeps
// signed, unsigned and floating-point numbers as three separate types.
bool ExpectType(const Json& v, Json::value_t type, const char* what, LoadContext& ctx) {
    if (v.type() == type) {
        return true;
    }
    ctx.Error(std::string("expected ") + what + ", got " + v.type_name());
    return false;
}

bool ReadNumber(const Json& v, double& out, LoadContext& ctx) {
    if (!v.is_number()) {
        ctx.Error(std::string("expected a number, got ") + v.type_name());
        return false;
    }
    // The output is written before the finite check, so callers pass a local variable and copy it
    // only on success.
    out = v.get<double>();
    if (!std::isfinite(out)) {
        ctx.Error("number is not finite");
        return false;
    }
    return true;
}

// A JSON number narrowed to a 32-bit float; false (with an error) when it is not one.
bool ReadFloat(const Json& v, float& out, LoadContext& ctx) {
    double d = 0;
    if (!ReadNumber(v, d, ctx)) {
        return false;
    }
    // Checked before the cast because converting an out-of-range double to float is undefined. For
    // example, 1e39 is a valid double but is above the float limit of about 3.4e38.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        ctx.Error("number " + QuoteJson(v) + " does not fit a 32-bit float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// All or nothing: values collect in a buffer and are copied out only once every element has been
// read. The count must not exceed 4, the size of that buffer.
bool ReadFloats(const Json& v, float* out, size_t count, LoadContext& ctx) {
    if (!v.is_array() || v.size() != count) {
        ctx.Error("expected a list of " + std::to_string(count) + " numbers, got " + QuoteJson(v));
        return false;
    }
    float tmp[4] = {};
    for (size_t i = 0; i < count; ++i) {
        ctx.PushIndex(i);
        const bool ok = ReadFloat(v[i], tmp[i], ctx);
        // Popped before the result is tested, so the early return leaves the path balanced.
        ctx.PopField();
        if (!ok) {
            return false;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = tmp[i];
    }
    return true;
}

Json NumberSchema(const char* type) {
    return {{"type", type}};
}

Json VectorSchema(size_t count) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", count}, {"maxItems", count}};
}

// Null is allowed and means no reference.
Json ReferenceSchema(const char* what) {
    return {{"type", {"string", "null"}}, {"description", std::string("reference to ") + what}};
}

Json ColorToJson(const Color& c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

}  // namespace detail

void Codec<bool>::Read(const Json& v, bool& out, LoadContext& ctx) {
    if (detail::ExpectType(v, Json::value_t::boolean, "true or false", ctx)) {
        out = v.get<bool>();
    }
}

void Codec<int32_t>::Read(const Json& v, int32_t& out, LoadContext& ctx) {
    // A number written as 2.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!v.is_number_integer()) {
        ctx.Error(std::string("expected a whole number, got ") +
                  (v.is_number() ? QuoteJson(v) : v.type_name()));
        return;
    }
    // Compared in 64 bits, so 2147483648 is reported as too large instead of wrapping to a
    // negative number.
    const auto n = v.get<long long>();
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
        ctx.Error("whole number " + QuoteJson(v) + " does not fit 32 bits");
        return;
    }
    out = static_cast<int32_t>(n);
}

void Codec<uint32_t>::Read(const Json& v, uint32_t& out, LoadContext& ctx) {
    // The type test must stay first: get throws when the value is not a number, for instance a
    // string.
    if (!v.is_number_integer() || v.get<long long>() < 0 ||
        v.get<long long>() > static_cast<long long>(std::numeric_limits<uint32_t>::max())) {
        ctx.Error("expected a whole number in 0..4294967295, got " + QuoteJson(v));
        return;
    }
    out = static_cast<uint32_t>(v.get<long long>());
}

void Codec<float>::Read(const Json& v, float& out, LoadContext& ctx) {
    float f = 0;
    if (detail::ReadFloat(v, f, ctx)) {
        out = f;
    }
}

void Codec<double>::Read(const Json& v, double& out, LoadContext& ctx) {
    double d = 0;
    if (detail::ReadNumber(v, d, ctx)) {
        out = d;
    }
}

void Codec<std::string>::Read(const Json& v, std::string& out, LoadContext& ctx) {
    if (detail::ExpectType(v, Json::value_t::string, "a string", ctx)) {
        out = v.get<std::string>();
    }
}

// The array is uninitialised until ReadFloats succeeds, so it is read only inside the branch; a
// failure leaves the output as it was.
void Codec<Vector2>::Read(const Json& v, Vector2& out, LoadContext& ctx) {
    float f[2];
    if (detail::ReadFloats(v, f, 2, ctx)) {
        out = {f[0], f[1]};
    }
}

void Codec<Vector3>::Read(const Json& v, Vector3& out, LoadContext& ctx) {
    float f[3];
    if (detail::ReadFloats(v, f, 3, ctx)) {
        out = {f[0], f[1], f[2]};
    }
}

void Codec<Quaternion>::Read(const Json& v, Quaternion& out, LoadContext& ctx) {
    float f[3];
    if (detail::ReadFloats(v, f, 3, ctx)) {
        out = Quaternion::Euler(f[0], f[1], f[2]);
    }
}

// Several angle triples describe one rotation, so the result can differ from the angles that were
// read, such as 10 in place of 370.
Json Codec<Quaternion>::Write(const Quaternion& q) {
    const Vector3 e = q.EulerAngles();
    return Json::array({e.x, e.y, e.z});
}

void Codec<Color>::Read(const Json& v, Color& out, LoadContext& ctx) {
    if (v.is_string()) {
        if (auto c = Color::Parse(v.get<std::string>())) {
            out = *c;
        } else {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + QuoteJson(v));
        }
        return;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Three numbers give an opaque colour: [1, 0.5, 0] is read with alpha 1. Components are
        // not limited to 0..1.
        float f[4] = {0, 0, 0, 1};
        if (detail::ReadFloats(v, f, v.size(), ctx)) {
            out = {f[0], f[1], f[2], v.size() == 4 ? f[3] : 1.f};
        }
        return;
    }
    ctx.Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got " + QuoteJson(v));
}

Json Codec<Color>::Schema() {
    return {{"oneOf",
             Json::array(
                 {{{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}},
                  {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}}})}};
}

void Codec<Curve>::Read(const Json& v, Curve& out, LoadContext& ctx) {
    std::string error;
    // The error string is the only sign of failure; the old curve is kept when it is filled.
    Curve c = Curve::FromJson(v, error);
    if (!error.empty()) {
        ctx.Error("bad curve: " + error);
        return;
    }
    out = std::move(c);
}

Json Codec<Curve>::Schema() {
    return {
        {"oneOf",
         Json::array({{{"enum", {"linear01", "constant1"}}},
                      {{"type", "object"},
                       {"properties", {{"keys", {{"type", "array"}}}, {"wrap", {{"enum", {"clamp"}}}}}}}})}};
}

// Writes the keys even for a curve that was read from a preset name. A key takes two numbers, time
// and value, or four when it has its own tangents.
Json Codec<Curve>::Write(const Curve& c) {
    Json keys = Json::array();
    for (const auto& k : c.Keys()) {
        if (k.hasTangents) {
            keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
        } else {
            keys.push_back({k.time, k.value});
        }
    }
    return {{"keys", keys}};
}

void Codec<LayerMask>::Read(const Json& v, LayerMask& out, LoadContext& ctx) {
    if (v == "everything") {
        out = LayerMask::Everything();
        return;
    }
    if (v == "nothing") {
        out = LayerMask::Nothing();
        return;
    }
    if (!v.is_array()) {
        ctx.Error("expected a list of layer names, \"everything\" or \"nothing\", got " + QuoteJson(v));
        return;
    }
    LayerMask mask;
    // A bad entry is reported and skipped while the others still count. Layers 0 and 3 give bits 1
    // + 8 = 9, and an empty list equals "nothing".
    for (size_t i = 0; i < v.size(); ++i) {
        ctx.PushIndex(i);
        if (!v[i].is_string()) {
            ctx.Error("expected a layer name, got " + QuoteJson(v[i]));
        } else if (const int layer = ctx.LayerIndex(v[i].get<std::string>()); layer < 0) {
            ctx.Error("unknown layer " + QuoteJson(v[i]));
        } else {
            mask.bits |= 1u << layer;
        }
        ctx.PopField();
    }
    out = mask;
}

Json Codec<LayerMask>::Schema() {
    return {{"oneOf", Json::array({{{"enum", {"everything", "nothing"}}},
                                   {{"type", "array"}, {"items", {{"type", "string"}}}}})}};
}

Json Codec<LayerMask>::Write(const LayerMask& m) {
    if (m.bits == 0xFFFFFFFFu) {
        return "everything";
    }
    if (m.bits == 0) {
        return "nothing";
    }
    Json layers = Json::array();
    for (int i = 0; i < 32; ++i) {
        if (m.Contains(i)) {
            layers.push_back(i);
        }
    }
    return layers;
}

void Codec<TemplateRef>::Read(const Json& v, TemplateRef& out, LoadContext& ctx) {
    // Cleared first, so null or a malformed value leaves no template behind.
    out.target = nullptr;
    if (v.is_null()) {
        return;
    }
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The 9 below is the length of "template:", so "template:Door" resolves "Door".
    if (!v.is_string() || v.get<std::string>().rfind("template:", 0) != 0) {
        ctx.Error("expected \"template:Name\", got " + QuoteJson(v));
        return;
    }
    out.target = ctx.ResolveTemplate(v.get<std::string>().substr(9));
}

void Codec<AssetRef>::Read(const Json& v, AssetRef& out, LoadContext& ctx) {
    out.path.clear();
    if (v.is_null()) {
        return;
    }
    if (!v.is_string() || v.get<std::string>().rfind("asset:", 0) != 0) {
        ctx.Error("expected \"asset:path\", got " + QuoteJson(v));
        return;
    }
    std::string path = v.get<std::string>().substr(6);
    // The path is stored only when the asset exists; otherwise the reference stays empty and tests
    // false.
    if (ctx.AssetExists(path)) {
        out.path = std::move(path);
    }
}

void Codec<SceneEvent>::Read(const Json& v, SceneEvent& out, LoadContext& ctx) {
    out.entries.clear();
    if (!detail::ExpectType(v, Json::value_t::array, "a list of actions", ctx)) {
        return;
    }
    // Sized before the loop so that no entry moves while later ones are read. An action that fails
    // still keeps its slot.
    out.entries.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        ctx.PushIndex(i);
        ctx.ReadAction(v[i], out.entries[i]);
        ctx.PopField();
    }
}

// Target and method are mandatory and args is optional; other keys are not refused by this schema.
Json Codec<SceneEvent>::Schema() {
    return {{"type", "array"},
            {"items",
             {{"type", "object"},
              {"required", {"target", "method"}},
              {"properties",
               {{"target", {{"type", "string"}}},
                {"method", {{"type", "string"}}},
                {"args", {{"type", "array"}}}}}}}};
}

}  // namespace pf
