#pragma once
// What every runner of the game sets up the same way: the log file, the
// device profile, preferences, analytics, the store, the runtime over the
// content, the scripted input timeline of --input and the recording of --record.

#include <memory>
#include <optional>

#include "options.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/runtime.h"

namespace pondhop {

class Session {
public:
    // nullptr when the options cannot be used; `exitCode` then holds the
    // runner's exit code (2 for bad arguments, 1 for unusable content).
    static std::unique_ptr<Session> Start(const Options& options, int& exitCode);
    ~Session();  // ends the runtime when still running, releases the prefs and the log file

    pf::Runtime& GetRuntime() { return *runtime; }
    // With --record: adds the recorder as the last input source, after the
    // runner's own devices, so it sees each frame's complete input.
    void StartRecording();
    // Writes the recording, detaches the timeline and destroys the runtime
    // (its objects' last hooks run now), so the runner can log after them.
    void EndRuntime();

private:
    Session() = default;
    std::unique_ptr<pf::PrefDatabase> prefs;
    std::optional<pf::InputTimeline> timeline;
    std::string recordFile;
    std::string replayCommand;  // how to play the recording back, for its header
    std::optional<pf::InputRecorder> recorder;
    std::unique_ptr<pf::Runtime> runtime;
};

}  // namespace pondhop
