#pragma once
// Records what the input sources do to RawInput as an input timeline (the
// format of input_timeline.h), so a run played by hand can be played again
// by the headless runner with `--input`.
//
// Add the recorder as the last source: each poll it compares the state the
// other sources left with the state of the previous frame and writes one
// frame event per change (keys, gamepad buttons and axes, mouse, touches,
// the hand controller, the headset's touchpad, UI clicks, sensors). It
// changes nothing itself. Replayed on the same frames (a fixed step) from
// the same start, the timeline gives the game the same RawInput each frame;
// only a mouse delta that is not a position change (a locked pointer) is not
// kept.

#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/status.h"
#include "platform/input/input.h"

namespace pf {

class InputRecorder final : public InputSource {
public:
    // `start`: the input state before the first poll (InputSystem::Raw() of
    // a fresh system), the baseline of the first frame's changes.
    explicit InputRecorder(const RawInput& start);

    void Poll(RawInput& raw, int frame, double realTime) override;

    // The recorded timeline: {"format": "<application>-input/1", "_frames": N,
    // "events": [...]}, `note` going in as a "_recorded" comment when not empty.
    nlohmann::json Timeline(const std::string& note) const;
    // Writes Timeline(note) to `path`, one event per line.
    Status Save(const std::string& path, const std::string& note) const;

    int Frames() const { return lastFrame; }  // the last frame polled
    std::size_t EventCount() const { return events.size(); }

private:
    void Add(int frame, nlohmann::ordered_json event);
    void RecordTouches(const RawInput& now, int frame);

    RawInput last;
    nlohmann::ordered_json events =
        nlohmann::ordered_json::array();  // fields in writing order, "frame" first
    int lastFrame = 0;
};

}  // namespace pf
