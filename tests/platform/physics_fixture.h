#pragma once
// A small physics playground for the physics tests: an empty level in a
// throw-away content folder, helpers that place colliders, a walker that
// drives a character capsule the way the frog does, and a component that
// records contact events. One frame = one fixed step of 0.02 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics.h"
#include "support/scenario.h"

namespace pondhop::test {

inline constexpr float kFixedStep = 0.02f;

// Records every contact event its object hears, as "enter:Other", "exit:Other", "hit:Other".
class ContactLog : public pf::Component {
public:
    std::vector<std::string> events;

    void OnTriggerEnter(pf::Collider& other) override { events.push_back("enter:" + other.Name()); }
    void OnTriggerExit(pf::Collider& other) override { events.push_back("exit:" + other.Name()); }
    void OnCollisionEnter(const pf::Collision& c) override {
        events.push_back("hit:" + c.gameObject->Name());
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

// Drives a CharacterController like the frog: a horizontal velocity, its own
// gravity, a constant -1 press while grounded. Remembers every controller hit.
class Walker : public pf::Component, public pf::ControllerHitListener {
public:
    pf::Vector3 walk;       // m/s, horizontal
    float gravity = -30.f;  // m/s²
    float vertical = 0;     // m/s
    std::vector<pf::ControllerColliderHit> hits;

    static void Reflect(pf::Fields<Walker>& f) {
        f.Add("walk", &Walker::walk).Add("gravity", &Walker::gravity);
    }
    void OnUpdate() override {
        auto* cc = GetComponent<pf::CharacterController>();
        if (!cc->IsActiveAndEnabled()) {
            return;
        }
        const float dt = pf::Time::DeltaTime();
        vertical = cc->IsGrounded() ? -1.f : vertical + gravity * dt;
        cc->Move(pf::Vector3{walk.x, vertical, walk.z} * dt);
    }
    void OnControllerColliderHit(const pf::ControllerColliderHit& hit) override { hits.push_back(hit); }
};

inline void RegisterPhysicsTestTypes() {
    static bool done = [] {
        pf::Types().Register<ContactLog>("ContactLog");
        pf::Types().Register<Walker>("Walker");
        return true;
    }();
    (void)done;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }

    // Boots an empty level; `projectExtra` is spliced into project.json.
    void Start(const std::string& projectExtra = "") {
        RegisterPhysicsTestTypes();
        content.WriteProject({"Init", "Level"}, projectExtra);
        content.WriteScene("Init", "[]");
        content.WriteScene("Level", "[]");
        scenario.reset();
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
    }

    void Steps(int frames) { scenario->Step(frames, kFixedStep); }

    static pf::GameObject& Object(const std::string& name, pf::Vector3 position) {
        pf::GameObject& o = pf::GameObject::Create(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    static pf::BoxCollider& Box(const std::string& name, pf::Vector3 position, pf::Vector3 size,
                                bool trigger = false) {
        auto& box = Object(name, position).AddComponent<pf::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    // A floor whose top is at y = 0.
    static pf::BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    // A walking capsule, 2 high and 0.5 in radius, standing with its feet at `feet`.
    static pf::CharacterController& Frog(pf::Vector3 feet, pf::Vector3 walk = {}) {
        pf::GameObject& o = Object("Frog", feet);
        o.SetTag("Player");
        auto& cc = o.AddComponent<pf::CharacterController>();
        cc.center = {0, 1, 0};
        o.AddComponent<Walker>().walk = walk;
        return cc;
    }

    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

}  // namespace pondhop::test
