#pragma once
// A small creature level for the character tests: a walkable 40 x 40 floor
// (top at y = 0) with a navigation surface, the player "Hrac" (tag "Player",
// a capsule collider) and whatever objects a test adds, booted as scene
// "Level" in a throw-away content folder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/navigation/navigation.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace pondhop::test {

struct PostavaScena {
    std::string objekty;                     // extra objects, each followed by ","
    pf::Vector3 hrac{15.f, 0.5f, 15.f};      // where the player stands
    std::string podlaha = R"([40, 1, 40])";  // floor size; "" = no floor
};

// A creature object: agent, character and the given extra components (each
// followed by ","), at `pozice`.
inline std::string Tvor(const std::string& jmeno, const std::string& pozice, const std::string& postava,
                        const std::string& komponenty = "", const std::string& agent = "{}") {
    return R"({"id": ")" + jmeno + R"(", "name": ")" + jmeno +
           R"(", "tag": "Nepritel", "transform": {"position": )" + pozice + R"(}, "components": [)" +
           komponenty + R"({"type": "NavMeshAgent", "settings": )" + agent +
           R"(}, {"type": "NavMesh_Postava_V2", "settings": )" + postava + R"(}]},)";
}

class PostavaTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypesOnce(); }

    void Spust(const PostavaScena& s, uint32_t seed = 0) {
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", "[]");
        const std::string hrac = "[" + std::to_string(s.hrac.x) + ", " + std::to_string(s.hrac.y) + ", " +
                                 std::to_string(s.hrac.z) + "]";
        const std::string podlaha =
            s.podlaha.empty()
                ? ""
                : R"({"name": "Podlaha", "nav": "walkable", "transform": {"position": [0, -0.5, 0]},
                                    "mesh": {"primitive": "box", "size": )" +
                      s.podlaha + R"(}, "components": [{"type": "BoxCollider", "settings": {"size": )" +
                      s.podlaha + "}}]},";
        content.WriteScene(
            "Level",
            "[" + s.objekty + podlaha +
                R"({"name": "Navigace", "components": [{"type": "NavMeshSurface", "settings": {"agentRadius": 0.3}}]},
                                            {"id": "hrac", "name": "Hrac", "tag": "Player", "transform": {"position": )" +
                hrac +
                R"(}, "components": [{"type": "CapsuleCollider", "settings": {"radius": 0.3, "height": 1}}]}])");
        scenario = std::make_unique<Scenario>(content.Dir(), seed);
        ASSERT_TRUE(scenario->Boot("Level")) << "scene failed to load";
    }

    // Steps frames until `done` holds (checked after each frame) or `maxSeconds` pass.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += Scenario::kStep) {
            scenario->Step();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    template <class T>
    T& Na(const std::string& cesta) {
        pf::GameObject* o = pf::Find(cesta);
        EXPECT_NE(o, nullptr) << cesta;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << cesta;
        return *c;
    }
    pf::Vector3 Kde(const std::string& cesta) { return pf::Find(cesta)->GetTransform().Position(); }
    void Posun(const std::string& cesta, pf::Vector3 kam) {
        pf::Find(cesta)->GetTransform().SetPosition(kam);
    }

    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

inline float Plocha(const pf::Vector3& a, const pf::Vector3& b) {
    return pf::Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

}  // namespace pondhop::test
