// A course written as a scene file — floor, trigger, step and a steep ramp —
// walked by a capsule; and the same scenarios run twice give identical
// trajectories.

#include <cstdint>
#include <cstring>

#include "physics_fixture.h"
#include "platform/core/object.h"

namespace pondhop::test {
namespace {

using pf::Vector3;

// The frog has no transform entry and starts at the origin, walking along +z. The zone covers z 2
// to 3, and the step z 5 to 11 with its top at 0.25, under the stepOffset of 0.3. The ramp rises 4
// over 2.8, which is atan(4 / 2.8) ≈ 55°, and stands at x 4 to 8, out of the walker's way.
constexpr const char* kCourse = R"([
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "settings": {"size": [20, 1, 40]}}]},
  {"name": "Zone", "transform": {"position": [0, 1, 2.5]},
   "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [4, 2, 1]}}]},
  {"name": "Step", "transform": {"position": [0, 0.125, 8]},
   "components": [{"type": "BoxCollider", "settings": {"size": [4, 0.25, 6]}}]},
  {"name": "Ramp", "transform": {"position": [6, 2, 0]}, "mesh": {"primitive": "wedge", "size": [4, 4, 2.8]},
   "components": [{"type": "MeshCollider"}]},
  {"name": "Frog", "tag": "Player",
   "components": [{"type": "CharacterController", "settings": {"center": [0, 1, 0], "stepOffset": 0.3}},
                  {"type": "Walker"}, {"type": "ContactLog"}]}
])";

TEST(PhysicsScene, ACapsuleRestsEntersAndLeavesATriggerClimbsAStepAndSlidesOnARamp) {
    // The scene names Walker and ContactLog as component types, so both must be registered before
    // Boot loads it.
    RegisterPhysicsTestTypes();
    TempContent content;
    content.WriteProject({"Init", "Course"});
    content.WriteScene("Init", "[]");
    content.WriteScene("Course", kCourse);
    Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot("Course"));
    pf::GameObject* frog = pf::Find("Frog");
    // The lines below dereference the frog, so the test must stop here if it was not found.
    ASSERT_NE(frog, nullptr);
    auto& cc = *frog->GetComponent<pf::CharacterController>();
    auto& log = *frog->GetComponent<ContactLog>();

    s.Step(25, kFixedStep);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_NEAR(frog->GetTransform().Position().y, 0.f, 1e-3f);

    frog->GetComponent<Walker>()->walk = {0, 0, 3};
    s.Step(70, kFixedStep);  // 4.2 m: through the zone
    // At 0.06 m a step the centre is now at z = 4.2. With a radius of 0.5 the capsule's back is at
    // 3.7, past the zone, and its front at 4.7, short of the step. Comparing the whole list also
    // rules out repeated events.
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    s.Step(50, kFixedStep);  // onto the step
    // Beyond z = 6 the whole capsule is past the step's edge at 5, so the height below is that of
    // its top.
    EXPECT_GT(frog->GetTransform().Position().z, 6.f);
    EXPECT_NEAR(frog->GetTransform().Position().y, 0.25f, 1e-3f);
    EXPECT_TRUE(cc.IsGrounded());

    // Put the frog on the ramp's slope (55°) and let go: pressed down at 1 m/s it
    // slides down toward -z instead of standing.
    frog->GetComponent<Walker>()->walk = {};
    frog->GetTransform().SetPosition({6, 2.7f, 0.5f});
    // The reference position is read after these ten steps, so the jump made by SetPosition does
    // not count as sliding.
    s.Step(10, kFixedStep);
    const Vector3 onSlope = frog->GetTransform().Position();
    s.Step(60, kFixedStep);
    EXPECT_LT(frog->GetTransform().Position().y, onSlope.y - 0.5f);
    EXPECT_LT(frog->GetTransform().Position().z, onSlope.z - 0.3f);
    // Still only the two zone events: neither the step, the jump nor the ramp may add one.
    EXPECT_EQ(log.events.size(), 2u);
}

// FNV-1a over the exact bits of every sampled value.
struct TrajectoryHash {
    uint64_t value = 1469598103934665603ull;
    void Add(float f) {
        uint32_t bits;
        // Copying the bits makes the comparison exact: a difference in the last bit, or 0 against
        // -0, gives other input to the hash.
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            // Shifting takes the low byte first whatever the machine's byte order; 1.0f,
            // 0x3F800000, goes in as 00, 00, 80, 3F.
            value = (value ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
        }
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

class PhysicsDeterminism : public PhysicsTest {
protected:
    // A capsule falling and walking, a driven car, a stack of crates.
    uint64_t Run() {
        // SetUp has already booted a level, but each run needs its own new one, or the second
        // would begin with the objects the first left behind.
        Start();
        Floor();
        auto& frog = Frog({0, 3, -5}, {1, 0, 1});
        pf::GameObject& car = Object("Car", {4, 0.5f, 0});
        auto& body = car.AddComponent<pf::Rigidbody>();
        body.mass = 10;
        car.AddComponent<pf::BoxCollider>().size = {0.6f, 0.15f, 1};
        std::vector<pf::WheelCollider*> wheels;
        for (float x : {-0.35f, 0.35f}) {
            for (float z : {-0.4f, 0.4f}) {
                // The wheel is placed in world coordinates before it gets its parent, hence the
                // car's x of 4 is added to the offset.
                pf::GameObject& w = Object("Wheel", {4 + x, 0.5f, z});
                w.GetTransform().SetParent(&car.GetTransform());
                auto& wheel = w.AddComponent<pf::WheelCollider>();
                wheel.radius = 0.15f;
                wheel.suspensionSpring = {250, 40, 0.5f};
                wheel.suspensionDistance = 0.2f;
                // The rear wheels, at negative z, drive and the front ones steer, so the car
                // follows a curve.
                wheel.SetMotorTorque(z < 0 ? 3.f : 0.f);
                wheel.SetSteerAngle(z > 0 ? 10.f : 0.f);
                wheels.push_back(&wheel);
            }
        }
        std::vector<pf::Rigidbody*> crates;
        for (int i = 0; i < 5; ++i) {
            // Crates 0.5 high start 0.55 apart, which leaves gaps of 0.05 to fall through, and
            // each sits 0.05 further along x. The landing therefore involves many uneven contacts.
            auto& c = Box("Crate", {-4 + 0.05f * i, 0.3f + 0.55f * i, 3}, {0.5f, 0.5f, 0.5f});
            crates.push_back(&c.GetGameObject().AddComponent<pf::Rigidbody>());
        }
        TrajectoryHash hash;
        // Sampling every frame for 4 s catches runs that part and later come to rest in the same
        // place.
        for (int frame = 0; frame < 200; ++frame) {
            Steps(1);
            hash.Add(frog.GetTransform().Position());
            hash.Add(car.GetTransform().Position());
            hash.Add(body.Velocity());
            for (auto* c : crates) {
                hash.Add(c->GetTransform().Position());
            }
        }
        return hash.value;
    }
};

TEST_F(PhysicsDeterminism, TheSameScenarioGivesTheSameTrajectory) {
    const uint64_t first = Run();
    const uint64_t second = Run();
    // Both hashes come from the same process, so there is no stored value to update when the
    // physics is retuned.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace pondhop::test
