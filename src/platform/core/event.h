#pragma once
// Scene-bound action lists (a target component, a bindable method, its
// arguments — written in scene files) and code-side callback lists.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/handle.h"

namespace pf {

class Component;
class GameObject;

enum class ArgKind { Bool, Int, Float, String, Object };
using ArgValue = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

// The argument a JSON value gives a parameter of `kind` (bool, whole number,
// number or string); nullopt when it does not fit. Object references are not
// plain values: their readers resolve them once every object exists.
std::optional<ArgValue> ArgFromJson(const nlohmann::json& value, ArgKind kind);
// What a parameter of `kind` takes, for error lines ("a whole number").
const char* ArgKindExpectation(ArgKind kind);

// A method a scene may bind: its name, parameter kinds and a type-erased call.
struct BindableMethod {
    std::string name;
    std::vector<ArgKind> params;
    std::function<void(Component&, const std::vector<ArgValue>&)> call;
};

class SceneEvent {
public:
    struct Entry {
        Ref<Component> target;
        const BindableMethod* method = nullptr;
        std::vector<ArgValue> args;
    };

    // Runs the scene entries in order, then the runtime listeners. An entry
    // whose target is gone is skipped. A one-parameter method bound with no
    // argument receives `dynamicArg` (a toggle's new value, for example).
    void Invoke() const;
    void Invoke(const ArgValue& dynamicArg) const;

    // Scene entries or runtime listeners exist ("the list holds entries").
    bool HasEntries() const { return !entries.empty() || !listeners.empty(); }
    int PersistentCount() const { return static_cast<int>(entries.size()); }
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

    std::vector<Entry> entries;  // set by the scene loader

private:
    std::vector<std::function<void()>> listeners;
};

// Code-side multicast list with no arguments (others append to it).
class Callbacks {
public:
    void Add(std::function<void()> fn) { list.push_back(std::move(fn)); }
    void Set(std::function<void()> fn) {
        list.clear();
        list.push_back(std::move(fn));
    }
    void Clear() { list.clear(); }
    bool Empty() const { return list.empty(); }
    void Invoke() const {
        auto copy = list;  // a callback may change the list
        for (auto& fn : copy) {
            fn();
        }
    }

private:
    std::vector<std::function<void()>> list;
};

}  // namespace pf
