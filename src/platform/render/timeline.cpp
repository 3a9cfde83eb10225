/*
 * Plays timed scene actions against a clock. Play sorts the event indices by time and rewinds;
 * OnUpdate then advances the time and fires the events it has reached, until the duration ends
 * playback. Play and Stop both raise runs, which is how OnUpdate notices that an action restarted
 * or stopped the timeline under it.
 */
#include "platform/render/timeline.h"

#include <algorithm>
#include <numeric>

#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace pf {

void TimelineEvent::Reflect(Fields<TimelineEvent>& f) {
    f.Required("time", &TimelineEvent::time).Add("actions", &TimelineEvent::actions);
}

void Timeline::Reflect(Fields<Timeline>& f) {
    f.Add("duration", &Timeline::duration)
        .Add("playOnAwake", &Timeline::playOnAwake)
        .Add("clock", &Timeline::clock)
        .Add("events", &Timeline::events);
}

void Timeline::Bind(Methods<Timeline>& m) {
    m.Add("Play", &Timeline::Play).Add("Stop", &Timeline::Stop);
}

void Timeline::Play() {
    order.resize(events.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices, so the events themselves keep their file order: times 2, 1, 1 give the order
    // 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return events[a].time < events[b].time; });
    playing = true;
    time = 0;
    nextEvent = 0;
    ++runs;
}

void Timeline::Stop() {
    playing = false;
    time = 0;
    ++runs;
}

void Timeline::OnStart() {
    if (playOnAwake) {
        Play();
    }
}

// Disabling ends playback, as a player component does when switched off.
void Timeline::OnDisable() {
    Stop();
}

void Timeline::OnUpdate() {
    if (!playing) {
        return;
    }
    time += clock == TimelineClock::Real ? pf::Time::UnscaledDeltaTime() : pf::Time::DeltaTime();
    const double end = std::max(duration, 0.f);
    // With duration 12 and time at 12.2, an event at 12 still fires and one at 12.1 does not.
    const double reached = std::min(time, end);
    // An action may stop or restart this timeline: that run's work ends there.
    const uint64_t run = runs;
    while (runs == run && nextEvent < order.size() && events[order[nextEvent]].time <= reached) {
        // Steps past the event before Invoke: an action that calls Play sets nextEvent back to 0,
        // and that must stand.
        const size_t index = order[nextEvent++];
        events[index].actions.Invoke();
    }
    if (runs == run && time >= end) {
        playing = false;
        time = end;
    }
}

}  // namespace pf
