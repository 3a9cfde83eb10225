#pragma once
// A timeline player: a fixed duration with timed scene actions (the story
// sequence ends through its scene loaders). No tracks are drawn.
//
// Scene fields: {"duration": 12, "playOnAwake": true, "clock": "game",
//   "events": [{"time": 11.5, "actions": [{"target": "@loader#Loader", "method": "Nacti"}]}]}
// Each event fires once per playback, when playback time reaches its time, in
// time order (file order for equal times); an event at 0 fires on the first
// update after Play. Playback stops at the duration, after the events due by then.

#include <cstdint>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pf {

template <class T>
class Methods;

// Which clock drives playback: game time (stops while paused) or real time.
enum class TimelineClock : int32_t { Game = 0, Real = 1 };
inline constexpr EnumEntry<TimelineClock> kTimelineClockNames[] = {{"game", TimelineClock::Game},
                                                                   {"real", TimelineClock::Real}};
constexpr std::span<const EnumEntry<TimelineClock>> EnumNames(TimelineClock) {
    return kTimelineClockNames;
}

struct TimelineEvent {
    float time = 0.f;  // (s) from the start of playback
    SceneEvent actions;
    static void Reflect(Fields<TimelineEvent>& f);
};

class Timeline : public Component {
public:
    float duration = 1.f;      // (s) >= 0
    bool playOnAwake = false;  // starts when the object is first enabled
    TimelineClock clock = TimelineClock::Game;
    std::vector<TimelineEvent> events;

    // Starts from time 0; every event may fire again.
    void Play();
    // Stops and rewinds to 0; events that have not fired stay unfired.
    void Stop();
    bool IsPlaying() const { return playing; }
    double Time() const { return time; }  // (s) of playback

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    static void Reflect(Fields<Timeline>& f);
    static void Bind(Methods<Timeline>& m);

private:
    bool playing = false;
    double time = 0;
    size_t nextEvent = 0;       // into `order`
    std::vector<size_t> order;  // event indices by time
    uint64_t runs = 0;          // counts Play and Stop calls
};

}  // namespace pf
