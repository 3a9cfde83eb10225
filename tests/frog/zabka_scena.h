#pragma once
// A small scene for the frog controller and camera tests: a wide ground box
// (layer "Ground", top at y = 0) and the frog on a capsule (radius 0.3,
// height 1) with an animator that knows the frog's parameters, a foot point
// for the ground sphere and a turning model. Settings are left at their
// record defaults unless the test gives more; the frog starts inactive.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frog/platform_ovladani.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/animator.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace pondhop::test {

struct ZabkaScena {
    pf::Vector3 start{0.f, 0.5f, 0.f};  // the frog's position; 0.5 stands it on the ground
    float yaw = 0.f;                    // the frog object's turn about y (degrees)
    std::string ovladani;               // extra PlatformOvladani settings, each followed by ","
    std::string objekty;                // extra objects, each followed by ","
};

inline const char* kZabkaAnimator = R"({"parameters": [
    {"name": "Chuze", "type": "float"}, {"name": "ChuzeHloubka", "type": "float"},
    {"name": "Skok", "type": "trigger"}, {"name": "DvojitySkok", "type": "trigger"},
    {"name": "DvojitySkokAktivace", "type": "trigger"}, {"name": "Snezeni", "type": "trigger"},
    {"name": "Pad", "type": "bool"}, {"name": "ZmenaGravitace", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]},
             {"name": "Oci", "defaultState": "Idle", "states": [{"name": "Idle"}]},
             {"name": "Mimika", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})";

inline std::string Cislo(float v) {
    return std::to_string(v);
}

inline std::string ZabkaObjekty(const ZabkaScena& z) {
    return R"([{"name": "Zem", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
                "components": [{"type": "BoxCollider", "settings": {"size": [200, 1, 40]}}]},
               {"id": "zabka", "name": "Zabka", "tag": "Player",
                "transform": {"position": [)" +
           Cislo(z.start.x) + "," + Cislo(z.start.y) + "," + Cislo(z.start.z) + R"(], "rotation": [0, )" +
           Cislo(z.yaw) + R"(, 0]},
                "components": [
                  {"type": "CharacterController", "settings": {"radius": 0.3, "height": 1}},
                  {"type": "Animator", "settings": {"controller": "asset:assets/animators/zabka.json"}},
                  {"type": "PlatformOvladani", "settings": {)" +
           z.ovladani + R"(
                     "vertikalni": {"animator": {"setFloat": "ChuzeHloubka"}},
                     "skakani": {"testSkoku": {"vrstva": ["Ground"], "pozice": "@noha"}},
                     "rotace": {"transform": "@model"},
                     "komponenty": {"controller": "@zabka#CharacterController", "animator": "@zabka#Animator"}}}],
                "children": [{"id": "noha", "name": "Noha", "transform": {"position": [0, -0.5, 0]}},
                             {"id": "model", "name": "Model"}]},)" +
           z.objekty + R"({"name": "Konec"}])";
}

class ZabkaTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void TearDown() override { VR_System::vr = VR_System::VR::Vypnuto; }

    void Spust(const ZabkaScena& z = {}) {
        scenario.reset();
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        content.Write("assets/animators/zabka.json", kZabkaAnimator);
        content.WriteScene("Level", ZabkaObjekty(z));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        ASSERT_TRUE(PlatformOvladani::instance);
    }
    PlatformOvladani& Zabka() { return *PlatformOvladani::instance; }
    pf::Transform& Tr() { return Zabka().VratTransform(); }
    pf::Animator& Animator() { return *Zabka().komponenty.animator; }
    // Lets the frog settle on the ground, then switches it on.
    void Aktivuj() {
        scenario->Step(3);
        Zabka().SetAktivni(true);
    }

    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

}  // namespace pondhop::test
