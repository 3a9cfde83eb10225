#pragma once
// A scene of many drawn objects for the scaling benchmarks (frame_bench,
// render_bench): half are roots on a grid, one in ten of them turning; the
// other half are their children, each reading its world pose and a sibling
// component every frame, as game code that follows another object does.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/render.h"

namespace pondhop::bench {

struct Turner : pf::Component {
    void OnUpdate() override { GetTransform().Rotate({0.f, 30.f * pf::Time::DeltaTime(), 0.f}); }
};

struct Watcher : pf::Component {
    float sum = 0.f;
    void OnUpdate() override {
        const pf::Vector3 p = GetTransform().Position();
        sum += p.x + GetTransform().Forward().z;
        if (GetComponent<pf::MeshRenderer>()) {
            sum += 1.f;
        }
    }
};

// Creates `count` objects (count / 2 pairs) in the current world.
inline void BuildObjectGrid(int count) {
    const int pairs = count / 2;
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(pairs))));
    for (int i = 0; i < pairs; ++i) {
        pf::GameObject& root = pf::GameObject::Create("Block " + std::to_string(i));
        root.GetTransform().SetLocalPosition(
            {static_cast<float>(i % side) * 2.f, 0.f, static_cast<float>(i / side) * 2.f});
        root.AddComponent<pf::MeshRenderer>().shape.primitive = pf::Primitive::Box;
        if (i % 10 == 0) {
            root.AddComponent<Turner>();
        }
        pf::GameObject& child = pf::GameObject::Create("Top " + std::to_string(i));
        child.GetTransform().SetParent(&root.GetTransform(), false);
        child.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
        child.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        child.AddComponent<pf::MeshRenderer>().shape.primitive = pf::Primitive::Sphere;
        child.AddComponent<Watcher>();
    }
}

}  // namespace pondhop::bench
