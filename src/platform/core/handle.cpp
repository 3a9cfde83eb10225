#include "platform/core/handle.h"

namespace pf {
namespace detail {
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 = the null reference
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace detail

Object::Object() {
    auto& slots = detail::Slots();
    auto& free = detail::FreeSlots();
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot].object = this;
}

Object::~Object() {
    auto& s = detail::Slots()[slot];
    s.object = nullptr;
    ++s.generation;
    // A slot whose generation wrapped around is retired rather than reused,
    // so a very old Ref can never match a new object.
    if (s.generation != 0) {
        detail::FreeSlots().push_back(slot);
    }
}

}  // namespace pf
