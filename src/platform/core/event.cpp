/*
 * Converts JSON values into typed arguments and runs scene-bound actions followed by code
 * listeners. `Invoke` works on copies of both lists, so changes made by a handler take effect from
 * the next call.
 */
#include "platform/core/event.h"

#include "platform/core/object.h"

namespace pf {

std::optional<ArgValue> ArgFromJson(const nlohmann::json& value, ArgKind kind) {
    switch (kind) {
        case ArgKind::Bool:
            return value.is_boolean() ? std::optional<ArgValue>(value.get<bool>()) : std::nullopt;
        case ArgKind::Int:
            // Goes by how the number is written: 3 fits, 3.0 is a floating-point value and does
            // not.
            return value.is_number_integer() ? std::optional<ArgValue>(value.get<int>()) : std::nullopt;
        case ArgKind::Float:
            // Whole numbers fit too, so 2 becomes 2.0f.
            return value.is_number() ? std::optional<ArgValue>(value.get<float>()) : std::nullopt;
        case ArgKind::String:
            return value.is_string() ? std::optional<ArgValue>(value.get<std::string>()) : std::nullopt;
        case ArgKind::Object:
            return std::nullopt;
    }
    return std::nullopt;
}

const char* ArgKindExpectation(ArgKind kind) {
    switch (kind) {
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::Int:
            return "a whole number";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
            return "an object reference";
    }
    return "a value";
}

void SceneEvent::Invoke() const {
    // The empty value means "no dynamic argument", so entries get just their own arguments.
    Invoke(ArgValue{});
}

void SceneEvent::Invoke(const ArgValue& dynamicArg) const {
    // Copy first: a handler may reload the scene or rebind the list.
    const auto entriesCopy = entries;
    const auto listenersCopy = listeners;
    for (const auto& e : entriesCopy) {
        Component* target = e.target.Get();
        // Looked up on each turn, because an earlier entry may have destroyed this target.
        if (!target || !e.method) {
            continue;
        }
        // Arguments written in the scene win. A toggle passing true reaches a one-parameter method
        // bound without arguments, while one bound with false still gets false.
        if (e.args.empty() && e.method->params.size() == 1 &&
            !std::holds_alternative<std::monostate>(dynamicArg)) {
            e.method->call(*target, {dynamicArg});
        } else {
            e.method->call(*target, e.args);
        }
    }
    // Listeners take no parameters, so the dynamic argument does not reach them.
    for (const auto& fn : listenersCopy) {
        fn();
    }
}

}  // namespace pf
