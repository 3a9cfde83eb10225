/*
 * Builds throw-away content trees on disk and drives a runtime over them. TempContent owns its
 * directory from constructor to destructor, and its project and scene writers assemble JSON text
 * that goes through Write. Scenario creates a runtime from such a directory, reports start errors
 * as a test failure, then boots a scene and advances it by a number of frames.
 */
#include "scenario.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/application.h"

namespace pondhop::test {

namespace {
// Fixture files name the game's formats ("pondhop-scene/1" …); some tests read
// them before any project installs the application.
const bool kApplicationInstalled = [] {
    pf::SetApplication({"pondhop", "Pondhop"});
    return true;
}();
}  // namespace

TempContent::TempContent() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "pondhop-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary directory";
    }
    dir = pattern;
}

TempContent::~TempContent() {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void TempContent::Write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(dir) / relativePath;
    // A path such as "scenes/Level.json" needs its folder first, because ofstream does not create
    // one.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void TempContent::WriteProject(const std::vector<std::string>& scenes, const std::string& extraFields) const {
    std::string list;
    for (const auto& s : scenes) {
        list += std::string(list.empty() ? "" : ", ") + "{\"name\": \"" + s + "\", \"file\": \"scenes/" + s +
                ".json\"}";
    }
    // The empty layer names hold their places, so that "Ground" stays at index 8.
    Write("project.json",
          "{\"format\": \"pondhop-project/1\", \"application\": {\"name\": \"pondhop\"}, \"scenes\": [" +
              list +
              "], \"tags\": [\"Player\", \"Nepritel\", \"MainCamera\", \"VRKamera\", \"ARPosun\", "
              "\"ARKitPlane\"],"
              " \"layers\": [\"Default\", \"TransparentFX\", \"Ignore Raycast\", \"\", \"Water\", "
              "\"UI\", \"\", \"\", \"Ground\"]" +
              (extraFields.empty() ? "" : ", " + extraFields) + "}");
}

void TempContent::WriteScene(const std::string& name, const std::string& objectsJson,
                             const std::string& extraFields) const {
    Write("scenes/" + name + ".json", "{\"format\": \"pondhop-scene/1\", \"scene\": \"" + name + "\"" +
                                          (extraFields.empty() ? "" : ", " + extraFields) +
                                          ", \"objects\": " + objectsJson + "}");
}

Scenario::Scenario(const std::string& contentDir, uint32_t seed) {
    runtime = pf::Runtime::Create(contentDir, seed, errors);
    if (!runtime) {
        std::string all;
        for (const auto& e : errors) {
            all += e + "\n";
        }
        ADD_FAILURE() << "runtime could not start:\n" << all;
    }
}

Scenario::~Scenario() = default;

pf::Status Scenario::Boot(const std::string& scene) {
    return runtime->Boot(scene);
}

void Scenario::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        runtime->Frame(dt);
    }
}

void Scenario::StepSeconds(double seconds, float dt) {
    // A part of a frame counts as a whole one: 0.51 s at 1/60 is 30.6 and gives 31 frames. The
    // small subtraction keeps a quotient that rounding left just above a whole number from adding
    // a frame.
    Step(static_cast<int>(std::ceil(seconds / static_cast<double>(dt) - 1e-9)), dt);
}

}  // namespace pondhop::test
