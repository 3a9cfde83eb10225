#pragma once
// Small navigation levels built in code for the navigation tests: a booted
// empty scene, primitives with a navigation role, a surface and agents.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine_types.h"
#include "platform/core/object.h"
#include "platform/navigation/navigation.h"
#include "support/scenario.h"

namespace pondhop::test {

class NavLevel {
public:
    explicit NavLevel(uint32_t seed = 0) {
        content.WriteProject({"Init"});
        content.WriteScene("Init", "[]");
        scenario = std::make_unique<Scenario>(content.Dir(), seed);
        EXPECT_TRUE(scenario->Boot("Init"));
    }

    Scenario& Run() { return *scenario; }

    // Steps frames until `done` holds (checked after each frame) or `maxSeconds` pass.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds,
                   const std::function<void()>& afterFrame = {}) {
        for (double t = 0; t < maxSeconds; t += Scenario::kStep) {
            scenario->Step();
            if (afterFrame) {
                afterFrame();
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }

private:
    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

inline pf::GameObject& AddShape(const std::string& name, const char* role, pf::Primitive primitive,
                                const pf::Vector3& position, const pf::Vector3& size) {
    pf::GameObject& o = pf::GameObject::Create(name);
    o.SetNavigationRole(role);
    o.GetTransform().SetPosition(position);
    auto& renderer = o.AddComponent<pf::MeshRenderer>();
    renderer.shape.primitive = primitive;
    renderer.shape.size = size;
    return o;
}

// A walkable 20 x 20 floor at y = 0 centred on the origin.
inline pf::GameObject& AddFloor(const std::string& name = "Floor", const pf::Vector3& centre = {},
                                const pf::Vector3& size = {20.f, 1.f, 20.f}) {
    return AddShape(name, "walkable", pf::Primitive::Plane, centre, size);
}

// Bakes at once (its first enable); add the geometry first.
inline pf::NavMeshSurface& AddSurface(const std::string& name = "Navigation") {
    return pf::GameObject::Create(name).AddComponent<pf::NavMeshSurface>();
}

inline pf::NavMeshAgent& AddAgent(const std::string& name, const pf::Vector3& position) {
    pf::GameObject& o = pf::GameObject::Create(name);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<pf::NavMeshAgent>();
}

inline float FlatDistance(const pf::Vector3& a, const pf::Vector3& b) {
    return pf::Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

}  // namespace pondhop::test
