#pragma once
// Whether the application has the input focus, and handlers for its changes.
// The window side reports changes with SetFocused; headless runs keep the focus.

#include <functional>

namespace pf {

class Component;

class AppFocus {
public:
    static bool Focused();
    // Runs the handlers (with the new state) when the state changes.
    static void SetFocused(bool focused);
    // The handler is dropped once `owner` is destroyed.
    static void OnChange(Component& owner, std::function<void(bool focused)> handler);
};

}  // namespace pf
