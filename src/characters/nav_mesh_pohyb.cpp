/*
 * Supplies the movement arithmetic that the creature components call. Nothing is stored here: the
 * agent, the animator and the previous position belong to the caller and are changed in place. The
 * speed factor is drawn at creation and handed on to the animation, so both can scale together,
 * while turning and the speed value are worked out anew each frame. The point helpers feed the
 * creatures' route and walk routines.
 */
#include "characters/nav_mesh_pohyb.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace pondhop {

void ManualniOtaceni::Reflect(pf::Fields<ManualniOtaceni>& f) {
    f.Add("aktivni", &ManualniOtaceni::aktivni)
        .Add("otaceni", &ManualniOtaceni::otaceni)
        .Add("rychlost", &ManualniOtaceni::rychlost);
}

namespace pohyb {

namespace {
constexpr float kBlizkoCile = 0.1f;            // m: this close to the destination nothing turns
constexpr float kNeplatnaVzdalenost = 9999.f;  // the nearest-point search's "nothing found"

// Rejects infinities and NaN, since dividing a step by a very small frame time can overflow.
bool Konecny(const pf::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

float RozhodRychlost(pf::NavMeshAgent& agent, pf::Vector2 rozsah) {
    const float k = pf::Random::Range(rozsah.x, rozsah.y);
    agent.speed *= k;
    agent.angularSpeed *= k;
    agent.acceleration *= k;
    return k;
}

// The random start keeps creatures created together out of step. With k = 1.1 and nasobic = 2, an
// animator speed of 1 becomes 2.2.
void RozhodAnimaci(pf::Animator& animator, float k, bool podleAgenta, float nasobic) {
    animator.Restart(0, pf::Random::Value());
    if (podleAgenta) {
        animator.speed *= k;
    }
    animator.speed *= nasobic;
}

void OtocManualne(pf::Transform& tr, const pf::NavMeshAgent& agent, const ManualniOtaceni& nastaveni,
                  pf::Vector3& prevLoc) {
    const float dt = pf::Time::DeltaTime();
    const pf::Vector3 pozice = tr.Position();
    // The negated test also catches a NaN frame time and protects the division by dt below.
    if (!(dt > 0.f) || pf::Vector3::Distance(pozice, agent.Destination()) < kBlizkoCile) {
        return;
    }
    switch (nastaveni.otaceni) {
        case OtaceniNastaveni::PodleSmeru: {
            pf::Vector3 rychlost = (pozice - prevLoc) / dt;
            prevLoc = pozice;
            if (!Konecny(rychlost)) {
                rychlost = pf::Vector3::Zero;
            }
            // Standing still gives no direction to look along, so the rotation is kept.
            if (!(rychlost == pf::Vector3::Zero)) {
                tr.SetRotation(pf::Quaternion::Lerp(tr.Rotation(), pf::Quaternion::LookRotation(rychlost),
                                                    dt * nastaveni.rychlost));
            }
            break;
        }
        case OtaceniNastaveni::NaCil: {
            const pf::Vector3 smer = (agent.Destination() - pozice).Normalized();
            // At rate 15 and a 0.02 s frame this covers 0.3 of the remaining angle: 90 degrees
            // left become 63.
            tr.SetRotation(pf::Quaternion::Slerp(tr.Rotation(), pf::Quaternion::LookRotation(smer),
                                                 dt * nastaveni.rychlost));
            break;
        }
        case OtaceniNastaveni::Vypnuto:
            break;
    }
}

float RychlostChuze(const pf::NavMeshAgent& agent, bool normalizace) {
    float v = agent.Velocity().Magnitude();
    if (!std::isfinite(v)) {
        v = 0.f;
    }
    // The nominal speed already includes the drawn factor, so full pace gives 1 for slow and fast
    // creatures alike.
    if (normalizace) {
        return agent.speed > 0.f ? v / agent.speed : 0.f;
    }
    return v;
}

pf::Vector3 NahodnyBod(const pf::Vector3& stred, float rozsah) {
    return pf::NavMesh::RandomPoint(stred, rozsah, 30, 1.f).value_or(pf::Vector3::Zero);
}

std::optional<pf::Vector3> NejblizsiBod(const std::vector<pf::Ref<pf::Transform>>& pozice,
                                        const pf::Vector3& odkud) {
    float nejlepsi = kNeplatnaVzdalenost;
    std::optional<pf::Vector3> bod;
    for (const pf::Ref<pf::Transform>& p : pozice) {
        if (!p) {
            continue;
        }
        const float d = pf::Vector3::Distance(odkud, p->Position());
        if (d < nejlepsi) {
            nejlepsi = d;
            bod = p->Position();
        }
    }
    return bod;
}

std::vector<pf::Ref<pf::Transform>> STagem(const std::string& tag) {
    std::vector<pf::Ref<pf::Transform>> vysledek;
    for (pf::GameObject* o : pf::FindGameObjectsWithTag(tag)) {
        vysledek.emplace_back(&o->GetTransform());
    }
    return vysledek;
}

pf::Vector3 Rozptyl(float offset) {
    const float a = pf::Random::Range(-offset, offset);
    const float b = pf::Random::Range(-offset, offset);
    // The scatter fills a square, not a circle: offset 1 can move a point up to about 1.41 m, with
    // its height unchanged.
    return {a, 0.f, b};
}

}  // namespace pohyb

}  // namespace pondhop
