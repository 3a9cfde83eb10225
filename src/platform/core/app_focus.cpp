/*
 * Keeps one focus flag and a list of handlers for the whole process, and calls the handlers when
 * the flag really changes. Handlers are tied to a component, and dead owners are cleared out at
 * the next change.
 */
#include "platform/core/app_focus.h"

#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace pf {

namespace {
struct Handler {
    Ref<Component> owner;
    std::function<void(bool)> handler;
};

struct FocusState {
    bool focused = true;
    std::vector<Handler> handlers;
};

FocusState& State() {
    static FocusState state;
    return state;
}
}  // namespace

bool AppFocus::Focused() {
    return State().focused;
}

void AppFocus::SetFocused(bool focused) {
    FocusState& s = State();
    if (s.focused == focused) {
        return;
    }
    s.focused = focused;
    std::erase_if(s.handlers, [](const Handler& h) { return !h.owner; });
    const std::vector<Handler> copy = s.handlers;  // a handler may add others
    for (const Handler& h : copy) {
        // Checked again because a handler earlier in this round may have destroyed this owner.
        if (h.owner) {
            h.handler(focused);
        }
    }
}

void AppFocus::OnChange(Component& owner, std::function<void(bool)> handler) {
    State().handlers.push_back({Ref<Component>(&owner), std::move(handler)});
}

}  // namespace pf
