// Wheel colliders on a toy car tuned the way the car's manager tunes it every
// frame (natural frequency 10, damping ratio 0.8, force shift 0.03, target
// position 0.5, motor 10 N·m, brake 30000 N·m, steering 30°).

#include <cmath>

#include "physics_fixture.h"

namespace pondhop::test {
namespace {

using pf::Vector3;

constexpr float kMass = 10.f;
constexpr float kRadius = 0.15f;
constexpr float kComY = -0.05f;

// Per wheel: k = m·f², d = 2·ζ·√(k·m), force point = COM height − wheel height + r − shift,
// suspension distance = m·|g| / (p·k).
void Tune(pf::WheelCollider& w) {
    const float m = w.SprungMass();
    const float k = m * 10.f * 10.f;
    w.suspensionSpring.spring = k;
    w.suspensionSpring.damper = 2.f * 0.8f * std::sqrt(k * m);
    w.forceAppPointDistance = kComY - w.GetTransform().LocalPosition().y + w.radius - 0.03f;
    const float p = w.suspensionSpring.targetPosition;
    if (p > 0.f && k > 0.f) {
        w.suspensionDistance = m * 9.81f / (p * k);
    }
}

struct Suspension : pf::Component {
    void OnUpdate() override {
        for (auto* w : GetGameObject().GetComponentsInChildren<pf::WheelCollider>()) {
            Tune(*w);
        }
    }
};

class PhysicsWheel : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor();
    }

    // A 10 kg car at `position`; wheels 0, 1 in front (+z), 2, 3 behind.
    pf::Rigidbody& Car(Vector3 position, pf::Quaternion rotation = pf::Quaternion::Identity) {
        pf::GameObject& car = Object("Car", position);
        car.GetTransform().SetRotation(rotation);
        auto& body = car.AddComponent<pf::Rigidbody>();
        body.mass = kMass;
        body.centerOfMass = {0, kComY, 0};
        auto& shell = car.AddComponent<pf::BoxCollider>();
        shell.size = {0.6f, 0.15f, 1.f};
        shell.center = {0, 0.05f, 0};
        for (Vector3 at : {Vector3{-0.35f, 0, 0.4f}, Vector3{0.35f, 0, 0.4f}, Vector3{-0.35f, 0, -0.4f},
                           Vector3{0.35f, 0, -0.4f}}) {
            pf::GameObject& wheel = Object("Wheel", {});
            wheel.GetTransform().SetParent(&car.GetTransform(), false);
            wheel.GetTransform().SetLocalPosition(at);
            wheel.AddComponent<pf::WheelCollider>().radius = kRadius;
        }
        for (auto* w : Wheels(body)) {
            Tune(*w);
        }
        car.AddComponent<Suspension>();
        return body;
    }
    static std::vector<pf::WheelCollider*> Wheels(pf::Rigidbody& car) {
        return car.GetGameObject().GetComponentsInChildren<pf::WheelCollider>();
    }
    static void Drive(pf::Rigidbody& car, float motor, float brake, float steer) {
        auto wheels = Wheels(car);
        for (size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->SetSteerAngle(i < 2 ? steer : 0.f);
            wheels[i]->SetMotorTorque(i >= 2 ? motor : 0.f);
            wheels[i]->SetBrakeTorque(brake);
        }
    }
};

TEST_F(PhysicsWheel, ACarSettlesWithItsSpringsAtTheTargetPosition) {
    auto& car = Car({0, 0.6f, 0});
    car.isKinematic = true;  // as the car starts: dynamic only after the first frame
    Steps(1);
    car.isKinematic = false;
    Steps(150);
    float total = 0;
    for (auto* w : Wheels(car)) {
        EXPECT_TRUE(w->IsGrounded());
        EXPECT_NEAR(w->SprungMass(), kMass / 4.f, 1e-3f);
        total += w->SprungMass();
        pf::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * 9.81f / 4.f, 0.5f);
        EXPECT_EQ(hit.collider->Name(), "Floor");
    }
    EXPECT_NEAR(total, kMass, 1e-3f);
    // Sag = g / f² = p · D: the hard points sit r + D·(1 − p) above the floor.
    const float distance = 9.81f / (0.5f * 100.f);
    EXPECT_NEAR(car.GetTransform().Position().y, kRadius + distance * 0.5f, 5e-3f);
    Vector3 p;
    pf::Quaternion q;
    Wheels(car)[0]->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, kRadius, 5e-3f);
    EXPECT_NEAR(p.x, -0.35f, 1e-3f);
}

TEST_F(PhysicsWheel, TheMotorAcceleratesAndABrakeStopsTheCarWithoutFlippingIt) {
    auto& car = Car({0, 0.3f, 0});
    Steps(50);
    Drive(car, 10.f, 0.f, 0.f);
    Steps(50);
    const Vector3 v = car.Velocity();
    // The motor asks 2 × 10 / 0.15 N, more than the tyres hold: the rear wheels
    // carry half the weight at grip 1, so the car gains 0.5 × g per second.
    EXPECT_NEAR(v.z, 0.5f * 9.81f, 0.5f);
    EXPECT_NEAR(v.x, 0.f, 0.1f);
    EXPECT_GT(std::fabs(Wheels(car)[3]->Rpm()), 100.f);

    Drive(car, 10.f, 30000.f, 0.f);  // the brake must win while the motor still pushes
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        highest = std::max(highest, car.GetTransform().Position().y);
    }
    EXPECT_LT(car.Velocity().Magnitude(), 0.3f);
    EXPECT_LT(highest, 0.45f);
    EXPECT_GT(car.GetTransform().Up().y, 0.9f);
    for (auto* w : Wheels(car)) {
        EXPECT_TRUE(w->IsGrounded());
    }
}

TEST_F(PhysicsWheel, PositiveSteeringTurnsTowardPlusX) {
    auto& car = Car({0, 0.3f, 0});
    Steps(50);
    Drive(car, 4.f, 0.f, 30.f);
    Steps(100);
    EXPECT_GT(car.GetTransform().Position().x, 0.5f);
    const Vector3 forward = car.GetTransform().Forward();
    EXPECT_GT(forward.x, 0.1f);  // 30° at speed asks more than the front tyres hold: it understeers
    EXPECT_GT(car.GetTransform().Up().y, 0.9f);
}

TEST_F(PhysicsWheel, AnOverturnedCarLiesOnItsRoofWithNoWheelOnTheGround) {
    auto& car = Car({0, 1, 0}, pf::Quaternion::Euler(0, 0, 180));
    Drive(car, 10.f, 0.f, 0.f);
    Steps(150);
    EXPECT_LE(Vector3::Angle(car.GetTransform().Up(), Vector3::Down), 20.f);
    for (auto* w : Wheels(car)) {
        EXPECT_FALSE(w->IsGrounded());
    }
    EXPECT_LT(car.Velocity().Magnitude(), 0.1f);
}

TEST_F(PhysicsWheel, FullThrottleAndFullBrakeKeepTheCarLevel) {
    auto& car = Car({0, 0.3f, 0});
    Steps(50);
    float pitch = 0;
    auto track = [&] {
        const Vector3 f = car.GetTransform().Forward();
        pitch = std::max(pitch, std::fabs(std::asin(std::clamp(f.y, -1.f, 1.f))) * pf::Mathf::Rad2Deg);
    };
    Drive(car, 10.f, 0.f, 0.f);
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        track();
    }
    EXPECT_LT(pitch, 1.5f) << "the drive pushes at the axle, not at the ground";
    Drive(car, 0.f, 30000.f, 0.f);
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        track();
    }
    EXPECT_LT(pitch, 3.f);
    EXPECT_LT(car.Velocity().Magnitude(), 0.3f);
}

TEST(WheelGripCurve, TheWholeCurveGivesTheGrip) {
    const pf::WheelFrictionCurve c{0.2f, 1.f, 0.6f, 0.5f, 2.f};
    const struct {
        float slip, grip;
    } cases[] = {{0.f, 2.f}, {0.2f, 2.f}, {-0.1f, 2.f}, {0.4f, 1.5f}, {0.6f, 1.f}, {3.f, 1.f}};
    for (const auto& k : cases) {
        EXPECT_NEAR(c.Grip(k.slip), k.grip, 1e-5f) << "slip " << k.slip;
    }
    EXPECT_EQ((pf::WheelFrictionCurve{0.2f, 1.f, 0.6f, 0.5f, 0.f}.Grip(0.f)), 0.f);
}

TEST_F(PhysicsWheel, ACarSlidingSidewaysGripsByTheAsymptote) {
    // Thrown sideways at 4 m/s, the car slides beyond the extremum slip: the
    // side grip is asymptoteValue, not extremumValue.
    auto& car = Car({0, 0.3f, 0});
    Steps(60);
    for (auto* w : Wheels(car)) {
        w->sidewaysFriction = {0.1f, 1.f, 0.5f, 0.25f, 1.f};
    }
    car.SetVelocity({4, 0, 0});
    Steps(10);  // 0.2 s
    // Decelerating at 0.25 g loses about 0.5 m/s in 0.2 s (at grip 1 it would be 2).
    EXPECT_NEAR(car.Velocity().x, 4.f - 0.25f * 9.81f * 0.2f, 0.35f);
}

TEST_F(PhysicsWheel, TriggersAreNotGround) {
    Box("Splash", {0, 0.02f, 0}, {4, 0.04f, 4}, true);
    auto& car = Car({0, 0.3f, 0});
    Steps(150);
    for (auto* w : Wheels(car)) {
        pf::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->Name(), "Floor");
    }
    EXPECT_NEAR(car.GetTransform().Position().y, kRadius + 9.81f / 100.f, 5e-3f);
}

}  // namespace
}  // namespace pondhop::test
