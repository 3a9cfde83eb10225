#pragma once
// Component types known to scene files: their factory, settings reflection,
// bindable methods and which per-frame hooks they override.
//
//   pf::Types().Register<Engine>("Engine");
//
// A component type T may define
//   static void Reflect(pf::Fields<T>&);   // settings fields
//   static void Bind(pf::Methods<T>&);     // methods scenes may call
// Registration is explicit (a call per subsystem at start), never by static
// initialisers, so a library linked statically loses nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pf {

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    const RecordInfo* settings = nullptr;  // nullptr: no settings fields
    std::map<std::string, BindableMethod, std::less<>> methods;
    // Further methods of a name already in `methods`, told apart by their
    // number of parameters (a scene action picks the one its "args" fit).
    std::multimap<std::string, BindableMethod, std::less<>> overloads;
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasLateUpdate = false;
    // Lower runs first among the creations of one scene load (then file order).
    int createPriority = 0;

    const BindableMethod* FindMethod(std::string_view method) const;
    // The method of that name taking `parameterCount` parameters; nullptr when none.
    const BindableMethod* FindMethod(std::string_view method, size_t parameterCount) const;
};

namespace detail {
template <class T>
ArgKind ArgKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return ArgKind::Bool;
    } else if constexpr (std::is_same_v<U, int>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<U, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<U, std::string>) {
        return ArgKind::String;
    } else {
        static_assert(std::is_same_v<U, GameObject*>,
                      "bindable parameters: bool, int, float, string, GameObject*");
        return ArgKind::Object;
    }
}

template <class T>
std::remove_cvref_t<T> ArgAs(const ArgValue& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, GameObject*>) {
        const auto* r = std::get_if<Ref<GameObject>>(&v);
        return r ? r->Get() : nullptr;
    } else if constexpr (std::is_same_v<U, float>) {
        if (const auto* i = std::get_if<int>(&v)) {
            return static_cast<float>(*i);
        }
        const auto* f = std::get_if<float>(&v);
        return f ? *f : 0.f;
    } else {
        const auto* x = std::get_if<U>(&v);
        return x ? *x : U{};
    }
}
}  // namespace detail

template <class T>
class Methods {
public:
    explicit Methods(TypeInfo& info) : info(info) {}

    template <class... Args>
    Methods& Add(const char* name, void (T::*method)(Args...)) {
        BindableMethod m;
        m.name = name;
        m.params = {detail::ArgKindOf<Args>()...};
        m.call = [method](Component& target, const std::vector<ArgValue>& args) {
            Invoke(static_cast<T&>(target), method, args, std::index_sequence_for<Args...>{});
        };
        if (auto it = info.methods.find(m.name);
            it != info.methods.end() && it->second.params.size() != m.params.size()) {
            info.overloads.emplace(m.name, std::move(m));
        } else {
            info.methods[name] = std::move(m);
        }
        return *this;
    }

private:
    template <class... Args, size_t... I>
    static void Invoke(T& target, void (T::*method)(Args...), const std::vector<ArgValue>& args,
                       std::index_sequence<I...>) {
        (target.*method)(detail::ArgAs<Args>(I < args.size() ? args[I] : ArgValue{})...);
    }
    TypeInfo& info;
};

class TypeRegistry {
public:
    template <class T>
    TypeInfo& Register(std::string name, int createPriority = 0) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (Reflected<T>) {
            info->settings = &RecordOf<T>();
        }
        if constexpr (requires(Methods<T> & m) { T::Bind(m); }) {
            Methods<T> m(*info);
            T::Bind(m);
        }
        // A hook counts as overridden when its member pointer no longer names Component's.
        info->hasUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
        info->hasFixedUpdate = !std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>;
        info->hasLateUpdate = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
        info->createPriority = createPriority;
        return Add(std::type_index(typeid(T)), std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_index& type) const;
    // Every type in name order (for the schema and the checker).
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(std::type_index type, std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// The process-wide registry. The engine layer's own types join it with
// RegisterEngineTypes() (runtime/engine_registry.h), which Runtime::Create calls.
TypeRegistry& Types();

// A JSON Schema (draft 2020-12) of the scene file format with every registered type.
Json SceneSchema();

}  // namespace pf
