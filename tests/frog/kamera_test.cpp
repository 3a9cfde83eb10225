// The follow cameras: the platform camera's look-ahead, slow-fall height and
// limits, the limit zones, and the run, car and raft cameras.

#include "core/engine.h"
#include "frog/kamera_auto.h"
#include "frog/kamera_run.h"
#include "frog/kamera_vor.h"
#include "frog/platform_kamera.h"
#include "frog/platform_kamera_zmena_omezeni.h"
#include "frog/zabka_scena.h"
#include "platform/physics/physics.h"
#include "vehicles/auto_manager.h"
#include "vehicles/vor_manager.h"

namespace {

using pondhop::PlatformKamera;
using pondhop::test::ZabkaScena;

// Ends with a comma so that a test's own objects can follow it. The PlatformKamera component sits
// on a separate object and finds the camera it moves by tag.
const char* kKamera =
    R"({"id": "kamera", "name": "Kamera", "tag": "MainCamera", "transform": {"position": [0, 3, -2]},
                          "components": [{"type": "Camera"}]},
                         {"name": "Sledovani", "components": [{"type": "PlatformKamera", "settings": {"kamera": {"tag": "MainCamera"}}}]},)";

class KameraTest : public pondhop::test::ZabkaTest {
protected:
    // Takes the settings by value because it puts the camera objects in front of the caller's
    // list.
    void SpustSKamerou(ZabkaScena z = {}) {
        z.objekty = kKamera + z.objekty;
        Spust(z);
    }
    PlatformKamera& Kamera() { return *PlatformKamera::instance; }
    // The transform that gets moved, not that of the Sledovani object holding the component.
    pf::Transform& TrKamery() { return pf::Find("Kamera")->GetTransform(); }
};

// Headings from 160 to 200, both ends included, give no look-ahead. Below that band the offset is
// +1.5 and above it -1.5, so 200 still gives 0 while 201 gives -1.5.
TEST(PlatformKameraOffset, TheLookAheadFollowsTheModelsHeading) {
    const struct {
        float uhel, offset;
    } pripady[] = {{180.f, 0.f}, {90.f, 1.5f}, {270.f, -1.5f}, {0.f, 1.5f},
                   {160.f, 0.f}, {200.f, 0.f}, {201.f, -1.5f}};
    PlatformKamera kamera;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.uhel);
        EXPECT_FLOAT_EQ(kamera.OffsetProUhel(p.uhel), p.offset);
    }
}

TEST(PlatformKameraOmezeni, OmezCapsFromAboveOrBelow) {
    using O = PlatformKamera::OmezeniKamery;
    // The arguments are the value, whether the limit is on, whether it caps from above, and the
    // limit. With limit 3, a cap from above turns 5 into 3 and leaves 2 alone; one from below
    // turns 2 into 3 and leaves 4 alone.
    EXPECT_FLOAT_EQ(O::Omez(5.f, false, true, 3.f), 5.f);
    EXPECT_FLOAT_EQ(O::Omez(5.f, true, true, 3.f), 3.f);
    EXPECT_FLOAT_EQ(O::Omez(2.f, true, true, 3.f), 2.f);
    EXPECT_FLOAT_EQ(O::Omez(2.f, true, false, 3.f), 3.f);
    EXPECT_FLOAT_EQ(O::Omez(4.f, true, false, 3.f), 4.f);
}

TEST_F(KameraTest, AtStartTheCameraJumpsToTheFrogAndThenEasesWithTheLookAhead) {
    SpustSKamerou();
    scenario->Step();
    // The camera is placed at z = -2, so reaching -6 in one step proves a jump; easing at 3/60
    // would have moved it by only 0.2.
    EXPECT_NEAR(TrKamery().Position().z, -6.f, 1e-4f);
    EXPECT_NEAR(TrKamery().Position().y, 1.f, 0.05f) << "frog 0.5 + offset 0.5";

    const struct { float yaw, offsetX; } pripady[] = {{180.f, 0.f}, {90.f, 1.5f}, {270.f, -1.5f}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.yaw);
        Zabka().rotace.transform->SetEulerAngles({0.f, p.yaw, 0.f});
        // Read before the step, since easing covers a share of the distance left from this
        // position.
        const float pred = TrKamery().Position().x;
        scenario->Step();
        EXPECT_FLOAT_EQ(Kamera().aktualniOffsetX, p.offsetX);
        const float cil = Tr().Position().x + p.offsetX;
        // One frame of 1/60 s covers 3/60, or 5 %, of the distance: a target 3 units away moves
        // the camera by 0.15.
        EXPECT_NEAR(TrKamery().Position().x, pred + (cil - pred) * 3.f / 60.f, 1e-4f) << "eased by dt x 3";
        // 240 frames, each leaving 95 % of the distance, shrink it to a few millionths, well
        // inside the 0.01 tolerance.
        scenario->StepSeconds(4.0);
        EXPECT_NEAR(TrKamery().Position().x, cil, 0.01f);
        EXPECT_NEAR(TrKamery().Position().z, -6.f, 1e-4f) << "the depth stays";
    }
}

TEST_F(KameraTest, SlowFallLowersTheCameraAndSlowsIt) {
    SpustSKamerou();
    // Lets the camera settle at its usual height first, so the measured step below starts from a
    // known place.
    scenario->StepSeconds(2.0);
    const float zabkaY = Tr().Position().y;
    ASSERT_NEAR(TrKamery().Position().y, zabkaY + 0.5f, 0.01f);
    Kamera().omezeni.omezeniMinY = false;  // the target lies below the default minimum
    Kamera().offset.SetGravitacniOffset(true);
    const float pred = TrKamery().Position().y;
    scenario->Step();
    // The slow-fall offset replaces the usual +0.5 instead of adding to it: with the frog at 0.5
    // the target is -0.7, not -0.2.
    const float cil = zabkaY - 1.2f;
    EXPECT_NEAR(TrKamery().Position().y, pred + (cil - pred) * 2.f / 60.f, 1e-3f) << "speed 2";
    scenario->StepSeconds(5.0);
    EXPECT_NEAR(TrKamery().Position().y, cil, 0.01f) << "1.2 below the frog";
}

TEST_F(KameraTest, WithDefaultLimitsTheCameraStaysAboveMinusHalf) {
    ZabkaScena z;
    z.start = {30.f, 0.5f, 0.f};
    SpustSKamerou(z);
    scenario->Step();
    Tr().SetPosition({-500.f, -40.f, 0.f});  // off the ground: it falls on
    scenario->StepSeconds(3.0);
    // The falling frog keeps the target far below the limit, so the height rests exactly on the
    // limit and needs no tolerance.
    EXPECT_FLOAT_EQ(TrKamery().Position().y, -0.5f);
    EXPECT_LT(TrKamery().Position().x, -400.f) << "x is free";
}

TEST_F(KameraTest, CrossingLimitsGiveTheMinimum) {
    SpustSKamerou();
    // The limits cross on purpose: minimum x 4 lies above maximum 2, and minimum y -0.5 above
    // maximum -3. The expected result is that of applying the maximum first and the minimum last.
    Kamera().omezeni = {true, 4.f, true, 2.f, true, -0.5f, true, -3.f};
    scenario->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(TrKamery().Position().x, 4.f);
    EXPECT_FLOAT_EQ(TrKamery().Position().y, -0.5f);
}

TEST_F(KameraTest, ATriggerZoneRestoresTheLimitsOfItsStartOnEveryExit) {
    ZabkaScena z;
    // The box is 2 wide around x = 5, so it spans 4 to 6. The walk below is timed to be inside it
    // at the first check and beyond it at the second.
    z.objekty = R"({"name": "Zona", "transform": {"position": [5, 0.5, 0]}, "components": [
                      {"type": "BoxCollider", "settings": {"isTrigger": true, "size": [2, 2, 2]}},
                      {"type": "PlatformKameraZmenaOmezeni", "settings": {"autoProvadeni": "Trigger",
                         "noveOmezeniKamery": {"omezeniMaxX": true, "maxX": 3, "omezeniMinY": false}}}]},)";
    SpustSKamerou(z);
    scenario->Step();
    Kamera().omezeni.minY = -0.25f;  // the own record, changed after the zone started
    Aktivuj();
    // The second round shows that the zone works again after an exit and restores the limits each
    // time, not just once.
    for (int kolo = 0; kolo < 2; ++kolo) {
        SCOPED_TRACE(kolo);
        Zabka().touchVstupHorizontalni = 1.f;
        scenario->StepSeconds(1.1);
        // These asserts check the timing itself: if the walking speed changes, the test stops here
        // instead of reporting wrong limits.
        ASSERT_GT(Tr().Position().x, 4.2f);
        ASSERT_LT(Tr().Position().x, 5.8f);
        EXPECT_TRUE(Kamera().Omezeni().omezeniMaxX);
        EXPECT_FALSE(Kamera().Omezeni().omezeniMinY);
        scenario->StepSeconds(0.6);
        ASSERT_GT(Tr().Position().x, 6.5f);
        EXPECT_FALSE(Kamera().Omezeni().omezeniMaxX) << "restored";
        EXPECT_TRUE(Kamera().Omezeni().omezeniMinY);
        // A copy taken when the zone started would bring back the default -0.5 here.
        EXPECT_FLOAT_EQ(Kamera().Omezeni().minY, -0.25f) << "the camera's own record again, by reference";
        EXPECT_EQ(&Kamera().Omezeni(), &Kamera().omezeni);
        // Both the input and its smoothed value are cleared before the frog is put back, so the
        // next round starts from rest and the same times hold.
        Zabka().touchVstupHorizontalni = 0.f;
        Zabka().horizontalni.vstup.lerp = 0.f;
        Tr().SetPosition({0.f, 0.5f, 0.f});
        scenario->Step(2);
    }
}

TEST_F(KameraTest, AStartZoneAppliesAtOnceAndAnOffZoneDoesNothing) {
    ZabkaScena z;
    z.objekty =
        R"({"name": "Hned", "components": [{"type": "PlatformKameraZmenaOmezeni", "settings": {"autoProvadeni": "Spusteni",
                       "noveOmezeniKamery": {"omezeniMaxY": true, "maxY": 7}}}]},
                   {"name": "Vypnuto", "components": [{"type": "PlatformKameraZmenaOmezeni", "settings": {
                       "noveOmezeniKamery": {"omezeniMaxX": true}}}]},)";
    SpustSKamerou(z);
    scenario->Step();
    EXPECT_TRUE(Kamera().Omezeni().omezeniMaxY);
    EXPECT_FLOAT_EQ(Kamera().Omezeni().maxY, 7.f);
    // The second zone asks for a maximum x but sets no autoProvadeni, so its limits must not reach
    // the camera.
    EXPECT_FALSE(Kamera().Omezeni().omezeniMaxX);
    // Shared, not copied: an edit of the zone's record applies at once.
    pf::Find("Hned")->GetComponent<pondhop::PlatformKameraZmenaOmezeni>()->noveOmezeniKamery.maxY = 9.f;
    EXPECT_FLOAT_EQ(Kamera().Omezeni().maxY, 9.f);
    // The record lives inside the zone's component, so once that is destroyed the camera has to
    // fall back to its own.
    pf::Destroy(pf::Find("Hned"));
    scenario->Step();
    EXPECT_EQ(&Kamera().Omezeni(), &Kamera().omezeni) << "a destroyed zone's record is not used";
}

TEST_F(KameraTest, TheRunCameraDriftsSidewaysOnlyWhileTheFrogRuns) {
    ZabkaScena z;
    z.objekty =
        R"({"name": "Run Kamera", "transform": {"position": [0, 4, -5]}, "components": [{"type": "KameraRun"}]},)";
    Spust(z);
    pf::Transform& kamera = pf::Find("Run Kamera")->GetTransform();
    scenario->Step();
    // Copied at the start, so later checks compare with the original offset. Its z is -5 because
    // the camera is placed there and the frog starts at depth 0.
    const pf::Vector3 offset = pondhop::KameraRun::instance->offset;
    EXPECT_NEAR(offset.z, -5.f, 1e-3f);
    Tr().SetPosition({3.f, 0.5f, 0.f});  // moved sideways while standing
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(kamera.Position().x, 0.f, 1e-4f) << "no depth speed, no sideways drift";
    EXPECT_FLOAT_EQ(kamera.Position().y, offset.y) << "the height is the stored offset itself";

    Aktivuj();
    // The frog is still 3 units to the side; only running in depth is added, and that alone must
    // start the sideways drift.
    Zabka().touchVstupVertikalni = 1.f;
    scenario->StepSeconds(1.0);
    EXPECT_GT(kamera.Position().x, 0.5f);
    // The wide tolerance leaves room for the camera to trail a frog that is still moving.
    EXPECT_NEAR(kamera.Position().z, Tr().Position().z + offset.z, 1.f);
}

TEST_F(KameraTest, CarAndRaftCamerasFollowOnlyWhilePlayGoesOnUnlessForced) {
    ZabkaScena z;
    z.objekty = R"({"id": "auto", "name": "Auto", "components": [{"type": "AutoManager"}]},
                   {"id": "vor", "name": "Vor", "components": [{"type": "VorManager"}]},
                   {"name": "Auto Kamera", "transform": {"position": [0, 2, -4]}, "components": [{"type": "KameraAuto"}]},
                   {"name": "Vor Kamera", "transform": {"position": [0, 2, -4]}, "components": [{"type": "KameraVor"}]},)";
    Spust(z);
    pf::Transform& autoKamera = pf::Find("Auto Kamera")->GetTransform();
    pf::Transform& vorKamera = pf::Find("Vor Kamera")->GetTransform();
    scenario->Step();
    // Both vehicles move while inactive, so a camera that followed regardless of play would leave
    // z = -4.
    pf::Find("Auto")->GetTransform().SetPosition({0.f, 0.f, 10.f});
    pf::Find("Vor")->GetTransform().SetPosition({0.f, 0.f, 10.f});
    scenario->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(autoKamera.Position().z, -4.f) << "car inactive";
    EXPECT_FLOAT_EQ(vorKamera.Position().z, -4.f) << "raft inactive";

    // Each camera gets a different reason to follow: the raft's is forced while the raft stays
    // inactive, and the car's is not forced but its car becomes active.
    pondhop::KameraVor::instance->SetVynutKameru(true);
    pondhop::AutoManager::instance->SetAktivni(true);
    scenario->StepSeconds(2.0);
    // The starting offset of -4 is kept: vehicle at 10, camera at 6.
    EXPECT_NEAR(autoKamera.Position().z, 6.f, 0.01f);
    EXPECT_NEAR(vorKamera.Position().z, 6.f, 0.01f) << "forced";
    EXPECT_FLOAT_EQ(autoKamera.Position().y, 2.f) << "vertical speed 0 keeps the height";
}

}  // namespace
