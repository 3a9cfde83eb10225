#pragma once
// A small scene for the toy-car tests: a long ground box (top at y = 0)
// and the car of "Auticko_01" — a 10 kg body with four wheels of radius
// 0.15 (front pair steers, rear pair drives, all brake), the rider tagged
// "Player" on top with the driver model as its first child. Settings are
// those of the level unless the test adds more (JSON fields of AutoManager
// spliced in front of the level's).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/input/input_timeline.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vehicles/auto_manager.h"
#include "vr/vr_system.h"

namespace pondhop::test {

struct AutoScena {
    std::string aktivace = "Aktivni";
    float z = 0.f;                  // where the car starts along the track
    std::string nastaveni;          // extra AutoManager settings, each followed by ","
    std::string objekty;            // extra objects, each followed by ","
    bool kinematickyStart = false;  // the body starts kinematic, as in the level
};

inline std::string AutoKolo(const char* id, float x, float z) {
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "transform": {"position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + R"(]},
        "components": [{"type": "WheelCollider", "settings": {"radius": 0.15, "mass": 1}}]})";
}

inline std::string AutoObjekt(const AutoScena& a) {
    return std::string(R"({"id": "auto", "name": "Auto", "transform": {"position": [0, 0.3, )") +
           std::to_string(a.z) +
           R"(]},
      "components": [
        {"type": "Rigidbody", "settings": {"mass": 10, "drag": 0.2, "angularDrag": 0.5, "isKinematic": )" +
           (a.kinematickyStart ? "true" : "false") + R"(}},
        {"type": "BoxCollider", "settings": {"size": [0.6, 0.15, 1], "center": [0, 0.05, 0]}},
        {"type": "AutoManager", "settings": {)" +
           a.nastaveni + R"(
          "aktivace": ")" +
           a.aktivace + R"(",
          "horizontalni": {"nabeh": {"keys": [[-1, -1, 1, 1], [1, 1, 1, 1]]}, "rychlost": 1},
          "vertikalni": {"nabeh": {"keys": [[-1, -1, 1, 1], [1, 1, 1, 1]]}, "rychlost": 2},
          "nastaveni": {"uhelZataceni": 25},
          "motor": {"vykon": 6},
          "COM": {"pozice": [0, -0.05, 0]},
          "kolo": [
            {"popis": "PL", "zataceni": "Zapnuto", "brzda": true, "collider": "@PL#WheelCollider", "objekt": "@mPL"},
            {"popis": "PP", "zataceni": "Zapnuto", "brzda": true, "collider": "@PP#WheelCollider", "objekt": "@mPP"},
            {"popis": "ZL", "motor": true, "brzda": true, "collider": "@ZL#WheelCollider", "objekt": "@mZL"},
            {"popis": "ZP", "motor": true, "brzda": true, "collider": "@ZP#WheelCollider", "objekt": "@mZP"}]}}],
      "children": [)" +
           AutoKolo("PL", -0.35f, 0.4f) + "," + AutoKolo("PP", 0.35f, 0.4f) + "," +
           AutoKolo("ZL", -0.35f, -0.4f) + "," + AutoKolo("ZP", 0.35f, -0.4f) + R"(,
        {"id": "mPL", "name": "Model PL"}, {"id": "mPP", "name": "Model PP"},
        {"id": "mZL", "name": "Model ZL"}, {"id": "mZP", "name": "Model ZP"},
        {"id": "ridic", "name": "Ridic", "tag": "Player", "transform": {"position": [0, 0.2, -0.1]},
         "components": [{"type": "BoxCollider", "settings": {"size": [0.3, 0.25, 0.3]}}],
         "children": [{"id": "ridicModel", "name": "Model"}]}]})";
}

inline std::string AutoObjekty(const AutoScena& a) {
    return R"([{"name": "Zem", "layer": "Ground", "transform": {"position": [0, -0.5, 40]},
                "components": [{"type": "BoxCollider", "settings": {"size": [40, 1, 200]}}]},)" +
           a.objekty + AutoObjekt(a) + "]";
}

class AutoTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void TearDown() override { VR_System::vr = VR_System::VR::Vypnuto; }

    void Spust(const AutoScena& a = {}) {
        scenario.reset();
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        content.WriteScene("Level", AutoObjekty(a));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        ASSERT_TRUE(AutoManager::instance);
    }
    // Plays these input-timeline events from the next frame on.
    void Vstup(const nlohmann::json& udalosti) {
        casovaOsa = std::make_unique<pf::InputTimelineLoad>(
            pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", udalosti}}, "auto.json"));
        ASSERT_TRUE(casovaOsa->timeline) << (casovaOsa->errors.empty() ? "" : casovaOsa->errors[0]);
        scenario->Runtime().GetInput().AddSource(*casovaOsa->timeline);
    }
    AutoManager& Auto() { return *AutoManager::instance; }
    pf::Rigidbody& Body() { return *Auto().Body(); }
    pf::WheelCollider& Kolo(int i) { return *Auto().kolo[static_cast<size_t>(i)].collider; }

    TempContent content;
    std::unique_ptr<pf::InputTimelineLoad> casovaOsa;  // outlives the scenario that reads it
    std::unique_ptr<Scenario> scenario;
};

}  // namespace pondhop::test
