#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   pf::Routine Panel::Fade() {
//       co_await pf::WaitRealSeconds{0.5f};   // counts while paused
//       co_await pf::EndOfFrame{};
//   }
//   StartRoutine(Fade());
//
// Rules: starting runs the body at once up to its first wait. Every wait
// yields at least one frame (a 0-second wait or an already-true condition
// resumes in the next frame). Game-time waits stand still at time scale 0,
// real-time waits do not. A routine ends when its owner's object is destroyed
// or deactivated, or when it is stopped.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace pf {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Routine };

struct WaitSeconds {
    float seconds;  // game time (s), frozen while the time scale is 0
};
struct WaitRealSeconds {
    float seconds;  // real time (s)
};
struct NextFrame {};
struct EndOfFrame {};  // after the late-frame updates of this frame
// The condition is checked once per frame from the next frame on. It must
// capture only what is trivially destructible (pointers, references, numbers):
// GCC 12 destroys a temporary inside a co_await expression twice, which turns
// a captured std::string or shared_ptr into a use after free. The check below
// makes that a compile error instead.
struct WaitUntil {
    template <class F>
    WaitUntil(F f) : condition(std::move(f)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture pointers or references in a wait condition, not owning values");
    }
    std::function<bool()> condition;
};
struct WaitWhile {
    template <class F>
    WaitWhile(F f) : condition(std::move(f)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture pointers or references in a wait condition, not owning values");
    }
    std::function<bool()> condition;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id(id) {}
    uint64_t Id() const { return id; }
    bool Running() const;  // false once finished or stopped (or never started)
    explicit operator bool() const { return Running(); }

private:
    uint64_t id = 0;
};

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double until = 0;         // game or real time (s) for the seconds waits
        uint64_t afterFrame = 0;  // resume only in a later frame than this
        std::function<bool()> condition;
        bool conditionValue = true;  // resume when condition() == conditionValue
        uint64_t awaited = 0;        // routine id for WaitKind::Routine

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitRealSeconds w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(EndOfFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(RoutineHandle h);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace pf
