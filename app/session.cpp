/*
 * Prepares and takes down what a run of the game needs. Start works through the options in order:
 * log file, device, runtime, preferences, store, then the input and recording files. A runner then
 * calls StartRecording, plays its frames and calls EndRuntime, which saves the recording and
 * destroys the runtime. The preferences and the log outlive the runtime and are let go in the
 * destructor.
 */
#include "session.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/secret_path.h"
#include "platform/services/analytics.h"
#include "platform/services/store_service.h"

namespace pondhop {

std::unique_ptr<Session> Session::Start(const Options& o, int& exitCode) {
    // Assumes bad arguments, so the early returns below need not set the code; unusable content
    // changes it to 1, and only the end of the function sets 0.
    exitCode = 2;
    if (!o.logFile.empty()) {
        // The log never makes folders: a mistyped path is refused, not created.
        std::error_code ec;
        // A bare name such as "run.log" has no parent path; making it absolute first gives the
        // current folder to test.
        const std::filesystem::path folder = std::filesystem::absolute(o.logFile, ec).parent_path();
        if (!std::filesystem::is_directory(folder, ec)) {
            std::cerr << "pondhop: --log: folder \"" << folder.string() << "\" does not exist\n";
            return nullptr;
        }
        if (!pf::SetLogFile(o.logFile)) {
            return nullptr;
        }
    }
    auto device = pf::DeviceProfile::ByName(o.device);
    if (!device) {
        std::cerr << "pondhop: unknown device \"" << o.device << "\" (headset, phone, tv, desktop)\n";
        return nullptr;
    }
    if (!o.language.empty()) {
        auto language = pf::LanguageFromCode(o.language);
        if (!language) {
            std::cerr << "pondhop: unknown language \"" << o.language << "\"\n";
            return nullptr;
        }
        device->language = *language;
    }
    device->isEditor = o.editor;
    pf::SetDevice(*device);
    // The frame loops stop as soon as a quit is requested, so a request left from before would end
    // this run at frame 0.
    pf::ClearQuitRequest();

    // The constructor is private, so make_unique cannot be used. From here on, an early return
    // destroys the session and its destructor undoes the global settings.
    std::unique_ptr<Session> s(new Session());
    // The project names the data directory, so the run is set up first.
    std::vector<std::string> errors;
    s->runtime = pf::Runtime::Create(o.contentDir, o.seed, errors);
    if (!s->runtime) {
        for (const auto& e : errors) {
            pf::Log(e);
        }
        exitCode = 1;
        return nullptr;
    }
    const std::filesystem::path dataDir =
        o.dataDir.empty() ? pf::DefaultDataDir() : std::filesystem::path(o.dataDir);
    const std::filesystem::path secret =
        o.secretFile.empty() ? dataDir / "secret.key" : std::filesystem::path(o.secretFile);
    if (!o.secretFile.empty()) {
        if (const pf::Status where = pf::CheckSecretFileFolder(dataDir, secret); !where) {
            std::cerr << "pondhop: --secret-file: " << where.reason << "\n";
            exitCode = 2;
            return nullptr;
        }
    }
    s->prefs = pf::PrefDatabase::Open(dataDir, secret);
    // The global is a plain pointer into the session, which keeps ownership; the destructor resets
    // it before prefs is destroyed.
    pf::SetCurrentPrefs(s->prefs.get());
    pf::Analytics::SetDataDir(dataDir);
    pf::StoreSettings store;
    store.deepLink = o.deepLink;
    pf::StoreService::Configure(store);

    if (!o.inputFile.empty()) {
        auto load = pf::InputTimeline::Load(o.inputFile);
        if (!load.timeline) {
            return nullptr;
        }
        // Moved into the session before it is registered, so the source added is the same object
        // that EndRuntime removes.
        s->timeline = std::move(load.timeline);
        s->runtime->GetInput().AddSource(*s->timeline);
    }
    if (!o.recordFile.empty()) {
        // Found out now, not after the player has played the whole run.
        if (!std::ofstream(o.recordFile, std::ios::app)) {
            std::cerr << "pondhop: cannot write the recording \"" << o.recordFile << "\"\n";
            return nullptr;
        }
        s->recordFile = o.recordFile;
        // For scene Pond, device phone, seed 7, no language and file run.json this gives "pondhop
        // --headless --scene Pond --device phone --seed 7 --input run.json". EndRuntime adds
        // --frames, as the count is known only then.
        s->replayCommand = "pondhop --headless" + (o.scene.empty() ? std::string() : " --scene " + o.scene) +
                           " --device " + o.device + " --seed " + std::to_string(o.seed) +
                           (o.language.empty() ? std::string() : " --language " + o.language) + " --input " +
                           o.recordFile;
    }
    exitCode = 0;
    return s;
}

void Session::StartRecording() {
    // Does nothing without --record, once the runtime has ended, or when a recorder is already
    // attached.
    if (!recordFile.empty() && runtime && !recorder) {
        recorder.emplace(runtime->GetInput().Raw());
        runtime->GetInput().AddSource(*recorder);
    }
}

// Can be called twice: the first call leaves runtime null, so the destructor's call finds nothing
// to do. The input sources are detached while the runtime, which owns the input they were added
// to, still exists.
void Session::EndRuntime() {
    if (runtime && recorder) {
        runtime->GetInput().RemoveSource(*recorder);
        const std::string replay = replayCommand + " --frames " + std::to_string(recorder->Frames());
        if (pf::Status saved =
                recorder->Save(recordFile, "replay from the data directory as it was: " + replay)) {
            pf::Log("record: " + std::to_string(recorder->EventCount()) + " events over " +
                    std::to_string(recorder->Frames()) + " frames written to " + recordFile);
        } else {
            pf::Log("record: " + saved.reason);
        }
        recorder.reset();
    }
    if (runtime && timeline) {
        runtime->GetInput().RemoveSource(*timeline);
    }
    runtime.reset();
}

// The order matters: ending the runtime runs its last hooks and may log the saved recording, so
// the preferences and the log file have to be there until it is done.
Session::~Session() {
    EndRuntime();
    pf::SetCurrentPrefs(nullptr);
    pf::SetLogFile("");
}

}  // namespace pondhop
