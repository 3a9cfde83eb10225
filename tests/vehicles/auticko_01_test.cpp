// The car of "Auticko_01" on the level's own values: at full throttle and
// under full brake it stays level and never leaves the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "input/ovladani_joystick.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vehicles/auto_manager.h"

namespace {

using pondhop::AutoManager;

// Gives the car's pitch in degrees, from the height of its unit forward vector; sideways roll does
// not show in it. The clamp matters because rounding can push the component slightly past 1, where
// asin returns NaN. The test below keeps the largest absolute value over every frame, so even a
// brief nose lift or dive counts.
float Klopeni(const pf::Transform& tr) {
    return std::asin(std::clamp(tr.Forward().y, -1.f, 1.f)) * pf::Mathf::Rad2Deg;
}

TEST(Auticko01, TheLevelsCarDrivesAndBrakesLevel) {
    pondhop::test::RegisterGameTypesOnce();
    pondhop::test::Scenario s(PONDHOP_CONTENT_DIR);
    ASSERT_TRUE(s.Boot("Auticko_01"));
    s.StepSeconds(1.0);  // the stand-in boot scenes, then the level itself
    ASSERT_TRUE(AutoManager::instance);
    AutoManager& car = *AutoManager::instance;
    car.SetAktivni(true);
    const pf::Transform& tr = car.VratTransform();
    // Sets the stick again before every frame and only ever raises the two maxima, which the
    // caller owns and must reset to start a new measurement.
    auto jed = [&](pf::Vector2 stick, int frames, float& klopeni, float& vyska) {
        for (int i = 0; i < frames; ++i) {
            pondhop::OvladaniJoystick::instance->vysledekJoysticku = stick;
            s.Step();
            klopeni = std::max(klopeni, std::fabs(Klopeni(tr)));
            vyska = std::max(vyska, tr.Position().y);
        }
    };
    float klopeni = 0, vyska = 0;
    jed({0, 1}, 150, klopeni, vyska);
    EXPECT_GT(car.Rychlost(), 4.5f);
    EXPECT_LT(klopeni, 1.5f) << "full throttle keeps the car level";

    // Only the pitch starts afresh; the height keeps its maximum, so the last height limit covers
    // driving and braking together.
    klopeni = 0;
    car.SetBrzda(true);
    // The throttle stays fully pressed, so the brake has to stop the car against its own motor.
    jed({0, 1}, 90, klopeni, vyska);
    EXPECT_LT(car.Rychlost(), 0.3f);
    EXPECT_LT(klopeni, 3.f) << "braking does not throw the car";
    EXPECT_LT(vyska, 0.45f);
    for (const AutoManager::Kolo& k : car.kolo) {
        EXPECT_TRUE(k.collider->IsGrounded()) << k.popis;
    }
}

}  // namespace
