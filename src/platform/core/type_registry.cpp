/*
 * Stores component types by name and by C++ type, and looks up their bindable methods. The name
 * map owns each TypeInfo while the type map only points into it, so both must be filled together.
 */
#include "platform/core/type_registry.h"

#include "platform/core/log.h"

namespace pf {

const BindableMethod* TypeInfo::FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
}

const BindableMethod* TypeInfo::FindMethod(std::string_view method, size_t parameterCount) const {
    // The main entry is tried first, then the overloads, which hold further methods of the same
    // name with other parameter counts.
    if (const BindableMethod* m = FindMethod(method); m && m->params.size() == parameterCount) {
        return m;
    }
    for (auto [it, end] = overloads.equal_range(method); it != end; ++it) {
        if (it->second.params.size() == parameterCount) {
            return &it->second;
        }
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::type_index type, std::unique_ptr<TypeInfo> info) {
    auto existing = byName.find(info->name);
    if (existing != byName.end()) {
        Log("Types: \"" + info->name + "\" registered twice; the first registration stays");
        // The rejected info is destroyed on return and its type is not indexed; the caller gets
        // the entry that already holds the name.
        return *existing->second;
    }
    // Taken before the move below; the object stays at its heap address, so the reference and the
    // type map's pointer remain valid.
    TypeInfo& ref = *info;
    byType[type] = &ref;
    byName.emplace(ref.name, std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_index& type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    out.reserve(byName.size());
    for (const auto& [name, info] : byName) {
        out.push_back(info.get());
    }
    return out;
}

TypeRegistry& Types() {
    static TypeRegistry registry;
    return registry;
}

namespace detail {
const char* RegisteredTypeName(const std::type_info& type) {
    const TypeInfo* info = Types().Find(std::type_index(type));
    // An unregistered type falls back to the implementation's own type name, which may be mangled.
    return info ? info->name.c_str() : type.name();
}
}  // namespace detail

}  // namespace pf
