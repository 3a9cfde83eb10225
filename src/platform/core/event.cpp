#include "platform/core/event.h"

#include "platform/core/object.h"

namespace pf {

void SceneEvent::Invoke() const { Invoke(ArgValue{}); }

void SceneEvent::Invoke(const ArgValue& dynamicArg) const {
    // Copy first: a handler may reload the scene or rebind the list.
    const auto entriesCopy = entries;
    const auto listenersCopy = listeners;
    for (const auto& e : entriesCopy) {
        Component* target = e.target.Get();
        if (!target || !e.method) {
            continue;
        }
        if (e.args.empty() && e.method->params.size() == 1 && !std::holds_alternative<std::monostate>(dynamicArg)) {
            e.method->call(*target, {dynamicArg});
        } else {
            e.method->call(*target, e.args);
        }
    }
    for (const auto& fn : listenersCopy) {
        fn();
    }
}

}  // namespace pf
