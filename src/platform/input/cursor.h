#pragma once
// The desktop mouse pointer as the game asks for it: locked (held in the
// window, the mouse then reports motion only) and visible. Headless runs keep
// the flags; the window applies them while it has the focus and lets the
// pointer go when it loses the focus or closes.

namespace pf {

struct Cursor {
    static bool Locked();
    static void SetLocked(bool locked);
    static bool Visible();
    static void SetVisible(bool visible);
    static void Reset();  // unlocked and visible (a new run)
};

}  // namespace pf
