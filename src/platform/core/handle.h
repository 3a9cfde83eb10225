#pragma once
// Weak references to engine objects. Every Object owns a slot with a
// generation; a Ref remembers both and reads as empty once the object is gone,
// so a reference to a destroyed object is never a dangling pointer.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace pf {

class Object;

namespace detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The table is process-wide; objects exist only on the game's update thread.
std::vector<Slot>& Slots();
std::vector<uint32_t>& FreeSlots();
}  // namespace detail

// Base of everything a Ref can point at (game objects, transforms, components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slot; }
    uint32_t Generation() const { return detail::Slots()[slot].generation; }

private:
    uint32_t slot;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    // The object, or nullptr when it was never set or has been destroyed.
    T* Get() const {
        if (index == 0) {
            return nullptr;
        }
        const detail::Slot& s = detail::Slots()[index];
        return s.generation == generation ? static_cast<T*>(s.object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset(T* target = nullptr) {
        if (target) {
            index = static_cast<const Object*>(target)->SlotIndex();
            generation = static_cast<const Object*>(target)->Generation();
        } else {
            index = 0;
            generation = 0;
        }
    }

private:
    uint32_t index = 0;  // slot 0 is never handed out
    uint32_t generation = 0;
};

// Per-class singleton: `class Engine : public pf::Component, public pf::Singleton<Engine>`
// then `ClaimInstance(this);` where the class claims it (usually at creation).
// Anyone reads `Engine::instance`; only the class itself writes it. The
// reference reads empty once that component's object is destroyed.
template <class T>
class Singleton {
    static inline Ref<T> claimed;

protected:
    static void ClaimInstance(T* self) { claimed.Reset(self); }

public:
    static inline const Ref<T>& instance = claimed;
};

}  // namespace pf
