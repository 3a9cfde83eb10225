#pragma once
// Test scenarios: a runtime over a content tree, stepped frame by frame.
//
//   TempContent content;                       // a throw-away content/ folder
//   content.WriteProject({"Init", "Level"});    // build list
//   content.Write("scenes/Level.json", R"({…})");
//   Scenario s(content.Dir());
//   ASSERT_TRUE(s.Boot("Level"));
//   s.Step(10);

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace pondhop::test {

class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::string& Dir() const { return dir; }
    void Write(const std::string& relativePath, const std::string& text) const;
    // project.json with these scenes (files "scenes/<name>.json"), the game's
    // tags and layers, and an optional extra JSON text spliced into the object.
    void WriteProject(const std::vector<std::string>& scenes, const std::string& extraFields = "") const;
    // A scene file holding `objectsJson` (a JSON array text) as its objects.
    void WriteScene(const std::string& name, const std::string& objectsJson,
                    const std::string& extraFields = "") const;

private:
    std::string dir;
};

class Scenario {
public:
    static constexpr float kStep = 1.f / 60.f;

    explicit Scenario(const std::string& contentDir, uint32_t seed = 0);
    ~Scenario();

    pf::Status Boot(const std::string& scene = "");
    void Step(int frames = 1, float dt = kStep);
    void StepSeconds(double seconds, float dt = kStep);

    pf::Runtime& Runtime() { return *runtime; }
    const std::vector<std::string>& Errors() const { return errors; }

private:
    std::vector<std::string> errors;
    std::unique_ptr<pf::Runtime> runtime;
};

}  // namespace pondhop::test
