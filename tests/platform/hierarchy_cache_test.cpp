// The cached world values of transforms and the cached lists of
// FindObjectsOfType: after every kind of change they must read exactly what a
// fresh walk of the hierarchy reads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "support/scenario.h"

namespace {

using pondhop::test::Scenario;
using pondhop::test::TempContent;

// Two component types with no data of their own, so a list for one type can be shown to leave out
// objects that carry only the other.
struct Marker : pf::Component {};
struct OtherMarker : pf::Component {};

class HierarchyCacheTest : public ::testing::Test {
protected:
    // The project and scene files must exist before the scenario is built on their folder. The
    // boot check is fatal, and a fatal failure in SetUp keeps the test body from running without a
    // world.
    void SetUp() override {
        content.WriteProject({"Init"});
        content.WriteScene("Init", "[]");
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
    }
    // Declared before the scenario on purpose: members are destroyed in reverse order, so the
    // scenario goes away while its content folder still exists.
    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

// The world values an uncached lookup computes, walking the parent chain
// from the root down in the same order of operations.
pf::Quaternion WalkRotation(const pf::Transform& t) {
    // The parent's rotation stands on the left. Quaternion multiplication depends on order and
    // rounds at each step, so another order or grouping could change the last bits and break the
    // exact comparison below.
    return t.Parent() ? WalkRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

pf::Vector3 WalkScale(const pf::Transform& t) {
    // Scales multiply per axis down the chain: a parent of (2, 0.5, 1.5) over a child of (1, 1, 1)
    // gives (2, 0.5, 1.5).
    return t.Parent() ? pf::Vector3::Scale(WalkScale(*t.Parent()), t.LocalScale()) : t.LocalScale();
}

void ExpectMatchesWalk(const pf::Transform& t, const std::string& after) {
    SCOPED_TRACE(after);
    const pf::Transform* parent = t.Parent();
    // Position goes through the parent's `TransformPoint`, whereas rotation and scale are
    // recomputed from local values all the way up to the root. A root has no parent, so its local
    // values are its world values.
    const pf::Vector3 position = parent ? parent->TransformPoint(t.LocalPosition()) : t.LocalPosition();
    const pf::Quaternion rotation = WalkRotation(t);
    const pf::Vector3 scale = WalkScale(t);
    // Bit-identical: the headless logs depend on it.
    EXPECT_EQ(t.Position().x, position.x);
    EXPECT_EQ(t.Position().y, position.y);
    EXPECT_EQ(t.Position().z, position.z);
    EXPECT_EQ(t.Rotation().x, rotation.x);
    EXPECT_EQ(t.Rotation().y, rotation.y);
    EXPECT_EQ(t.Rotation().z, rotation.z);
    EXPECT_EQ(t.Rotation().w, rotation.w);
    EXPECT_EQ(t.LossyScale().x, scale.x);
    EXPECT_EQ(t.LossyScale().y, scale.y);
    EXPECT_EQ(t.LossyScale().z, scale.z);
}

TEST_F(HierarchyCacheTest, WorldValuesFollowEveryChangeOfAnAncestor) {
    pf::GameObject& root = pf::GameObject::Create("Root");
    pf::GameObject& middle = pf::GameObject::Create("Middle");
    pf::GameObject& leaf = pf::GameObject::Create("Leaf");
    pf::GameObject& other = pf::GameObject::Create("Other");
    // Passing false keeps the local values as they are, and true, used further down, keeps the
    // world pose instead.
    middle.GetTransform().SetParent(&root.GetTransform(), false);
    leaf.GetTransform().SetParent(&middle.GetTransform(), false);
    leaf.GetTransform().SetLocalPosition({1.f, 2.f, 3.f});
    // The other parent is moved and turned, so moving the leaf under it while keeping its pose
    // needs a real conversion of the local values.
    other.GetTransform().SetLocalPosition({-4.f, 0.5f, 2.f});
    other.GetTransform().SetLocalRotation(pf::Quaternion::Euler(0.f, 45.f, 0.f));
    pf::Transform& r = root.GetTransform();
    pf::Transform& m = middle.GetTransform();
    pf::Transform& l = leaf.GetTransform();

    // The changes build on one another and must stay in this order. "new parent moved", for
    // example, reaches the leaf only because the step before it put the leaf under the other
    // object.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"root moved",
         [&] {
             r.SetLocalPosition({3.f, -1.f, 0.25f});
         }},
        {"root turned", [&] { r.SetLocalRotation(pf::Quaternion::Euler(10.f, 30.f, -5.f)); }},
        {"root scaled",
         [&] {
             r.SetLocalScale({2.f, 0.5f, 1.5f});
         }},
        {"middle moved in the world",
         [&] {
             m.SetPosition({7.f, 1.f, -2.f});
         }},
        {"middle turned in the world", [&] { m.SetRotation(pf::Quaternion::Euler(0.f, -60.f, 20.f)); }},
        {"middle translated",
         [&] {
             m.Translate({0.f, 0.f, 1.f});
         }},
        {"middle rotated",
         [&] {
             m.Rotate({0.f, 15.f, 0.f}, true);
         }},
        {"leaf euler angles",
         [&] {
             l.SetLocalEulerAngles({5.f, 5.f, 5.f});
         }},
        {"leaf moved to another parent, keeping its pose", [&] { l.SetParent(&other.GetTransform(), true); }},
        {"new parent moved",
         [&] {
             other.GetTransform().SetLocalPosition({0.f, 9.f, 0.f});
         }},
        {"leaf back under middle, keeping local values", [&] { l.SetParent(&m, false); }},
        {"middle made a root", [&] { m.SetParent(nullptr, true); }},
        {"middle moved as a root",
         [&] {
             m.SetLocalPosition({-1.f, -1.f, -1.f});
         }},
    };
    for (const auto& [name, change] : changes) {
        // Read first, so every change lands on fresh cached values.
        (void)l.Position();
        (void)m.Rotation();
        change();
        // Both transforms are checked after each step, including steps that concern just one of
        // them, so a stale value in either one shows up under the name of the change.
        ExpectMatchesWalk(l, name);
        ExpectMatchesWalk(m, name);
    }
}

TEST_F(HierarchyCacheTest, ChangeStampRisesOnOwnChangesOnly) {
    pf::GameObject& parent = pf::GameObject::Create("Parent");
    pf::GameObject& child = pf::GameObject::Create("Child");
    pf::Transform& c = child.GetTransform();
    uint64_t last = c.ChangeStamp();
    // Reports whether the stamp went up since the last call and moves the mark forward, so each
    // check covers just the calls between it and the previous one.
    auto rose = [&] {
        const bool r = c.ChangeStamp() > last;
        last = c.ChangeStamp();
        return r;
    };
    c.SetParent(&parent.GetTransform());
    EXPECT_TRUE(rose()) << "parent";
    c.SetLocalPosition({1.f, 0.f, 0.f});
    EXPECT_TRUE(rose()) << "local position";
    c.SetLocalRotation(pf::Quaternion::Euler(0.f, 90.f, 0.f));
    EXPECT_TRUE(rose()) << "local rotation";
    c.SetLocalScale({2.f, 2.f, 2.f});
    EXPECT_TRUE(rose()) << "local scale";
    c.SetPosition({0.f, 1.f, 0.f});
    EXPECT_TRUE(rose()) << "world position";
    (void)c.Position();
    (void)c.Forward();
    EXPECT_FALSE(rose()) << "reads";
    parent.GetTransform().SetLocalPosition({5.f, 0.f, 0.f});
    // The stamp covers the transform's own changes only. Code that watches it to notice world
    // movement must watch the ancestors as well.
    EXPECT_FALSE(rose()) << "the parent's own change";
    // Though the child's stamp stood still, its world position already follows the parent, so an
    // unchanged stamp does not mean an unchanged world value.
    EXPECT_EQ(c.Position().x, parent.GetTransform().TransformPoint(c.LocalPosition()).x);
}

std::vector<std::string> NamesOf(const std::vector<Marker*>& list) {
    std::vector<std::string> names;
    for (Marker* m : list) {
        names.push_back(m->Name());
    }
    return names;
}

TEST_F(HierarchyCacheTest, CachedTypeListsFollowTheHierarchy) {
    using Names = std::vector<std::string>;
    pf::GameObject& a = pf::GameObject::Create("A");
    a.AddComponent<Marker>();
    pf::GameObject& b = pf::GameObject::Create("B");
    b.AddComponent<OtherMarker>();
    // The query is repeated after each change below, so each change meets a list that an earlier
    // call has already asked for.
    EXPECT_EQ(NamesOf(pf::FindObjectsOfType<Marker>()), Names{"A"});

    b.AddComponent<Marker>();
    EXPECT_EQ(NamesOf(pf::FindObjectsOfType<Marker>()), (Names{"A", "B"})) << "component added";

    pf::GameObject& c = pf::GameObject::Create("C");
    c.AddComponent<Marker>();
    c.GetTransform().SetParent(&a.GetTransform());
    // C was created last but comes before B, because the order follows the tree: A, its child C,
    // then the next root B.
    EXPECT_EQ(NamesOf(pf::FindObjectsOfType<Marker>()), (Names{"A", "C", "B"})) << "reparented: depth first";

    a.SetActive(false);
    // Deactivating A also hides C, which is still active itself but has an inactive parent.
    EXPECT_EQ(NamesOf(pf::FindObjectsOfType<Marker>()), Names{"B"}) << "deactivated";
    EXPECT_EQ(NamesOf(pf::FindObjectsOfType<Marker>(true)), (Names{"A", "C", "B"})) << "inactive asked for";
    a.SetActive(true);
    EXPECT_EQ(pf::FindObjectOfType<Marker>()->Name(), "A") << "reactivated";

    pf::Destroy(b.GetComponent<Marker>());
    // The component is gone from the list as soon as its destruction is requested, before any
    // frame has run.
    EXPECT_EQ(NamesOf(pf::FindObjectsOfType<Marker>()), (Names{"A", "C"})) << "component destroy requested";
    pf::Destroy(&c);
    // The object's removal is checked after a full step, once the frame has had the chance to
    // carry out the request.
    scenario->Step();
    EXPECT_EQ(NamesOf(pf::FindObjectsOfType<Marker>()), Names{"A"}) << "object destroyed";
    EXPECT_EQ(NamesOf(pf::ObjectsOfType<Marker>()), Names{"A"});
}

TEST_F(HierarchyCacheTest, ANewWorldStartsWithFreshLists) {
    pf::GameObject::Create("A").AddComponent<Marker>();
    // Fills the list in the first world, so there is something old that could leak into the
    // second.
    ASSERT_EQ(pf::FindObjectsOfType<Marker>().size(), 1u);
    // Ends the old world before the new one is built. Assigning directly would construct the
    // second scenario while the first was still alive.
    scenario.reset();
    scenario = std::make_unique<Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Init"));
    // The second world holds no Marker, so anything found here would be a pointer to an object of
    // the destroyed world.
    EXPECT_TRUE(pf::FindObjectsOfType<Marker>().empty());
    EXPECT_EQ(pf::FindObjectOfType<Marker>(), nullptr);
}

}  // namespace
