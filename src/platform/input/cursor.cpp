/*
 * Keeps the pointer flags the game asks for in one process-wide state, built on first use and put
 * back to its defaults by Reset.
 */
#include "platform/input/cursor.h"

namespace pf {

namespace {
struct CursorState {
    bool locked = false;
    bool visible = true;
};
CursorState& State() {
    static CursorState s;
    return s;
}
}  // namespace

bool Cursor::Locked() {
    return State().locked;
}
void Cursor::SetLocked(bool locked) {
    State().locked = locked;
}
bool Cursor::Visible() {
    return State().visible;
}
void Cursor::SetVisible(bool visible) {
    State().visible = visible;
}
void Cursor::Reset() {
    State() = CursorState{};
}

}  // namespace pf
