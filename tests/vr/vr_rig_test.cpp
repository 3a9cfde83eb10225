// The headset rig of the game's own scenes (content/include/vr_rig.json): in
// the real menu on the headset the rig is made from its template, follows the
// main camera, and the hand controller, turned to point at the Play button,
// opens the level list with its trigger.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input_timeline.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_canvas.h"
#include "support/scenario.h"
#include "vr/vr_kamera.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace {

using pondhop::VR_Kamera;
using pondhop::VR_System;

const std::string kContent = PONDHOP_CONTENT_DIR;
constexpr float kReticle = 2.f;  // m: the reticle's distance from the hand (vr_rig.json)

// The controller orientation (tracking space) that puts the reticle, at the
// tip of `ruka`, on the screen point `cil` as the head camera sees it.
pf::Quaternion Miri(const pf::Camera& hlava, const pf::Transform& ruka, pf::Vector2 cil) {
    const pf::InputRay paprsek = hlava.ScreenPointToRay(cil);
    const pf::Vector3 o = paprsek.origin - ruka.Position();
    const float b = pf::Vector3::Dot(o, paprsek.direction);
    const float c = o.SqrMagnitude() - kReticle * kReticle;
    const float t = -b + std::sqrt(b * b - c);
    const pf::Vector3 smer = paprsek.origin + paprsek.direction * t - ruka.Position();
    return pf::Quaternion::LookRotation(ruka.Parent()->InverseTransformDirection(smer));
}

pf::Vector2 Stred(const pf::RectTransform& rect) {
    const auto rohy = rect.WorldCorners();
    return {(rohy[0].x + rohy[2].x) / 2.f, (rohy[0].y + rohy[2].y) / 2.f};
}

TEST(VrRig, InTheMenuTheHandControllerPointsAtPlayAndItsTriggerOpensTheLevelList) {
    pondhop::test::NovyBehVR("headset");
    pondhop::test::Scenario scenario(kContent);
    ASSERT_TRUE(scenario.Boot("Menu"));
    scenario.Step(10);  // the stand-in boot scenes, then the menu again
    ASSERT_EQ(pf::SceneManager::ActiveSceneName(), "Menu");
    pf::GameObject* rig = pf::Find("VR Kamera(Clone)");
    ASSERT_NE(rig, nullptr) << "the rig is made in VR";
    const pf::Transform& kamera = pf::Find("Kamera")->GetTransform();
    EXPECT_LT((rig->GetTransform().Position() - kamera.Position()).Magnitude(), 1e-4f)
        << "it follows the view";

    const pf::Transform& ruka = pf::Find("VR Kamera(Clone)/RightHandAnchor")->GetTransform();
    const pf::Quaternion q =
        Miri(*VR_Kamera::instance->kamera, ruka,
             Stred(*pf::Find("Canvas/Hlavni menu Panel/Hrat")->GetComponent<pf::RectTransform>()));
    const int od = static_cast<int>(pf::Time::FrameCount());
    pf::InputTimelineLoad casovaOsa =
        pf::InputTimeline::FromJson({{"format", "pondhop-input/1"},
                                     {"events",
                                      {{{"frame", od + 1}, {"controllerRotation", {q.x, q.y, q.z, q.w}}},
                                       {{"frame", od + 6}, {"controller", "Trigger"}, {"press", true}}}}},
                                    "miri.json");
    ASSERT_TRUE(casovaOsa.timeline);
    scenario.Runtime().GetInput().AddSource(*casovaOsa.timeline);
    scenario.Step(4);
    ASSERT_NE(VR_Kamera::instance->SelectableVybrane(), nullptr) << "the pointer rests on a control";
    EXPECT_EQ(VR_Kamera::instance->SelectableVybrane()->Name(), "Hrat");
    EXPECT_EQ(pf::Find("Canvas/Levely Panel"), nullptr);
    scenario.Step(6);
    EXPECT_NE(pf::Find("Canvas/Levely Panel"), nullptr) << "the trigger clicked Play";
    VR_System::vr = VR_System::VR::Vypnuto;
}

}  // namespace
