// Contact events: trigger enter/exit for every kind of mover, collision
// enter, disabling and destroying inside a trigger, the layer matrix, and
// the order of events within one step.

#include "physics_fixture.h"

namespace pondhop::test {
namespace {

using pf::Vector3;

class PhysicsEvents : public PhysicsTest {
protected:
    // Puts a ContactLog on the component's own object. It collects strings such as "enter:Frog",
    // "exit:Frog" or "hit:Floor", each naming the other side, in the order they arrive.
    ContactLog& Listen(pf::Component& c) { return c.GetGameObject().AddComponent<ContactLog>(); }
};

TEST_F(PhysicsEvents, ACapsuleWalkingThroughATriggerEntersAndLeavesOnce) {
    Floor();
    auto& zone = Box("Zone", {0, 1, 3}, {4, 2, 1}, true);
    auto& frog = Frog({0, 0, 0}, {0, 0, 3});
    auto& zoneLog = Listen(zone);
    auto& frogLog = Listen(frog);
    // Three seconds at 3 m/s take the frog far beyond the zone, which spans z from 2.5 to 3.5.
    // Comparing the whole list also catches repeats while it is inside.
    Steps(150);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:Frog", "exit:Frog"}));
    EXPECT_EQ(frogLog.events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_GT(frog.GetTransform().Position().z, 5.f);  // the trigger did not block
}

TEST_F(PhysicsEvents, AFallingBodyPassesATriggerAndHitsTheFloorOnce) {
    auto& floor = Floor();
    auto& zone = Box("Zone", {0, 2, 0}, {2, 0.5f, 2}, true);
    auto& crate = Box("Crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    crate.GetGameObject().AddComponent<pf::Rigidbody>();
    auto& crateLog = Listen(crate);
    auto& floorLog = Listen(floor);
    auto& zoneLog = Listen(zone);
    Steps(200);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:Crate", "exit:Crate"}));
    // The crate's top clears the zone's lower face, y = 1.75, well before its bottom reaches the
    // floor, so the exit must come before the hit. It then rests for the remaining steps without a
    // second hit.
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"enter:Zone", "exit:Zone", "hit:Floor"}));
    // The floor has no Rigidbody but is told of the hit too.
    EXPECT_EQ(floorLog.events, (std::vector<std::string>{"hit:Crate"}));
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.25f, 0.01f);
}

TEST_F(PhysicsEvents, ACollisionReportsTheOtherSideAndTheContact) {
    Floor();
    auto& crate = Box("Crate", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    auto& body = crate.GetGameObject().AddComponent<pf::Rigidbody>();
    struct Keep : pf::Component {
        pf::Collision last;
        int count = 0;
        void OnCollisionEnter(const pf::Collision& c) override {
            // Copied so that the report can be examined after the steps, outside the callback.
            last = c;
            ++count;
        }
    };
    auto& keep = crate.GetGameObject().AddComponent<Keep>();
    Steps(60);
    ASSERT_EQ(keep.count, 1);
    EXPECT_EQ(keep.last.gameObject->Name(), "Floor");
    // Null because the floor is a bare collider without a body.
    EXPECT_EQ(keep.last.rigidbody, nullptr);
    EXPECT_NEAR(keep.last.normal.y, 1.f, 1e-3f);  // from the floor toward the crate
    EXPECT_NEAR(keep.last.point.y, 0.f, 0.02f);
    // The velocity is the other side's minus the crate's own: 0 minus about -3.8 m/s after a 0.75
    // m drop, hence positive.
    EXPECT_GT(keep.last.relativeVelocity.y, 2.f);  // the floor came up at the falling crate
    (void)body;
}

// Nothing here has a Rigidbody. Still overlaps the zone from the start and must stay unreported,
// while Post is reported because its transform was written between steps.
TEST_F(PhysicsEvents, ColliderMovedByItsTransformCountsAsAMover) {
    auto& zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    auto& post = Box("Post", {3, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& still = Box("Still", {0, 0, 0.2f}, {0.2f, 0.2f, 0.2f});  // overlaps, never moves
    auto& log = Listen(zone);
    Steps(3);
    EXPECT_TRUE(log.events.empty());
    // At x = 0.5 the post spans 0.25 to 0.75 and so crosses the zone's face at 0.5.
    post.GetTransform().SetPosition({0.5f, 0, 0});
    Steps(2);
    post.GetTransform().SetPosition({3, 0, 0});
    Steps(2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Post", "exit:Post"}));
    (void)still;
}

TEST_F(PhysicsEvents, DisablingOrDestroyingInsideATriggerSendsTheExitAtOnce) {
    Floor();
    auto& zone = Box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    auto& frog = Frog({0, 0, 0});
    auto& log = Listen(zone);
    Steps(2);
    ASSERT_EQ(log.events, (std::vector<std::string>{"enter:Frog"}));

    frog.SetEnabled(false);
    // No step has run since SetEnabled(false), so the exit must be sent from within that call.
    // Coming back is different: the new enter is expected after the next step.
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Frog", "exit:Frog"}));
    Steps(2);
    EXPECT_EQ(log.Count("enter:Frog"), 1);
    frog.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log.Count("enter:Frog"), 2);

    frog.GetGameObject().SetActive(false);
    // Deactivating the whole object must also send the exit before any step.
    EXPECT_EQ(log.Count("exit:Frog"), 2);
    frog.GetGameObject().SetActive(true);
    Steps(1);
    pf::Destroy(&frog.GetGameObject());
    Steps(1);
    EXPECT_EQ(log.Count("enter:Frog"), 3);
    EXPECT_EQ(log.Count("exit:Frog"), 3);
    Steps(3);
    // Three rounds of enter and exit make six events, and the extra steps show that the destroyed
    // frog adds none.
    EXPECT_EQ(log.events.size(), 6u);
}

TEST_F(PhysicsEvents, LayersThatDoNotCollideNeitherTouchNorTrigger) {
    Start(R"("layerCollisions": {"ignore": [["Water", "Ground"]]})");
    auto& floor = Floor();
    floor.GetGameObject().SetLayer(8);  // Ground
    auto& zone = Box("Zone", {0, 2, 0}, {2, 0.5f, 2}, true);
    // The zone shares the floor's layer, so one ignored pair covers both solid contact and
    // triggers.
    zone.GetGameObject().SetLayer(8);
    auto& ball = Object("Ball", {0, 4, 0}).AddComponent<pf::SphereCollider>();
    ball.radius = 0.25f;
    ball.GetGameObject().SetLayer(4);  // Water
    ball.GetGameObject().AddComponent<pf::Rigidbody>();
    auto& log = Listen(ball);
    Steps(60);
    EXPECT_TRUE(log.events.empty());
    // In 1.2 s of free fall the ball drops about 7 m, from y = 4 to about -3. A floor that held it
    // would stop it at 0.25.
    EXPECT_LT(ball.GetTransform().Position().y, -2.f);  // fell through the floor
}

TEST_F(PhysicsEvents, EventsOfOneStepComeInCreationOrder) {
    Floor();
    auto& zone = Box("Zone", {0, 1, 0}, {10, 2, 2}, true);
    auto& log = Listen(zone);
    // Both arrive in the same step; the second created is listed second, wherever it stands.
    auto& a = Box("A", {4, 1, 3}, {0.4f, 0.4f, 0.4f});
    auto& b = Box("B", {-4, 1, 3}, {0.4f, 0.4f, 0.4f});
    // A step with both boxes outside the zone, which ends at z = 1, so that the writes below count
    // as arrivals.
    Steps(1);
    // B is written first on purpose: the expected order, A then B, follows creation and not the
    // order of the writes.
    b.GetTransform().SetPosition({-4, 1, 0});
    a.GetTransform().SetPosition({4, 1, 0});
    Steps(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter:A", "enter:B"}));
}

TEST_F(PhysicsEvents, AChildColliderOfABodyReportsToTheBodyToo) {
    Floor();
    auto& zone = Box("Zone", {0, 1.5f, 0}, {2, 0.5f, 2}, true);
    pf::GameObject& car = Object("Car", {0, 3, 0});
    car.AddComponent<pf::Rigidbody>();
    auto& carLog = car.AddComponent<ContactLog>();
    pf::GameObject& bumper = Object("Bumper", {0, 3, 0});
    bumper.GetTransform().SetParent(&car.GetTransform());
    // The only collider sits on the child and the only body on the parent, so the two roles can be
    // told apart in the logs.
    bumper.AddComponent<pf::BoxCollider>().size = {0.5f, 0.2f, 0.5f};
    auto& bumperLog = bumper.AddComponent<ContactLog>();
    auto& zoneLog = Listen(zone);
    Steps(100);
    // The zone is given the name of the object that holds the collider, not of the body it belongs
    // to, and sees it once.
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:Bumper", "exit:Bumper"}));
    EXPECT_EQ(bumperLog.events, (std::vector<std::string>{"enter:Zone", "exit:Zone", "hit:Floor"}));
    // The car has no collider, yet it gets the same events in the same order as its child.
    EXPECT_EQ(carLog.events, bumperLog.events);
    EXPECT_EQ(bumper.GetComponent<pf::BoxCollider>()->AttachedRigidbody(), car.GetComponent<pf::Rigidbody>());
}

}  // namespace
}  // namespace pondhop::test
