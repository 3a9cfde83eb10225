/*
 * Turns each wait in a routine body into a record on its promise: a kind, a frame that must pass
 * and, where the kind needs it, a deadline, a condition or a routine id. The awaiter always
 * suspends and schedules nothing, so resuming depends on whoever holds the handle and reads that
 * record. Routine owns the coroutine frame until it is destroyed, assigned over or released.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace pf {

namespace {
// A wait asked for in frame N resumes at the earliest in frame N + 1; an
// end-of-frame wait asked for before this frame's end phase resumes in it.
uint64_t AfterFrameFor(WaitKind kind) {
    const uint64_t frame = Time::FrameCount();
    if (kind == WaitKind::EndOfFrame) {
        const bool inEndPhase = World::HasCurrent() && World::Current().InEndOfFramePhase();
        // Asked for in frame 7 before the end phase, the wait stores 6, so frame 7 already counts
        // as later; within the phase it stores 7. Frame 0 is kept as it is because the unsigned
        // subtraction would wrap to the maximum, which no frame exceeds.
        return inEndPhase || frame == 0 ? frame : frame - 1;
    }
    return frame;
}

Routine::promise_type::Awaiter Wait(Routine::promise_type& p, WaitKind kind) {
    p.waitKind = kind;
    p.afterFrame = AfterFrameFor(kind);
    return {};
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the exception's type is recovered. Both handlers swallow it, so the
        // routine moves on to its final suspend point and nothing reaches the code that resumed
        // it.
        throw;
    } catch (const std::exception& e) {
        Log(std::string("Routine: ended by an exception: ") + e.what());
    } catch (...) {
        Log("Routine: ended by an unknown exception");
    }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
    until = Time::GameTime() + static_cast<double>(w.seconds);
    return Wait(*this, WaitKind::GameSeconds);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    until = Time::RealTime() + static_cast<double>(w.seconds);
    return Wait(*this, WaitKind::RealSeconds);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    return Wait(*this, WaitKind::NextFrame);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    return Wait(*this, WaitKind::EndOfFrame);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    condition = std::move(w.condition);
    conditionValue = true;
    return Wait(*this, WaitKind::Until);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    condition = std::move(w.condition);
    // Shares WaitKind::Until with WaitUntil; only the value the condition must return differs.
    conditionValue = false;
    return Wait(*this, WaitKind::Until);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(RoutineHandle h) {
    awaited = h.Id();
    return Wait(*this, WaitKind::Routine);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

bool RoutineHandle::Running() const {
    return id != 0 && World::HasCurrent() && World::Current().RoutineRunning(id);
}

}  // namespace pf
