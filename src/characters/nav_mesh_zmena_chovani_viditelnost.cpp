/*
 * Watches for a tagged object and requests changes as it comes into and goes out of sight. OnStart
 * stores the base speeds and starts Hledani, which repeats TestViditelnosti and hands over to
 * Pronasledovani when sight is lost. The two routines share `tam`, the last decided state, so that
 * one sighting leads to one request.
 */
#include "characters/nav_mesh_zmena_chovani_viditelnost.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace pondhop {

namespace {
constexpr float kDobaPronasledovani = 5.f;  // s of frame time a chase lasts at most
constexpr float kDosazeno = 1.f;            // m of path left that end a chase
}  // namespace

void NavMesh_ZmenaChovaniViditelnost::OffsetNastaveni::Reflect(pf::Fields<OffsetNastaveni>& f) {
    f.Add("agent", &OffsetNastaveni::agent).Add("hledany", &OffsetNastaveni::hledany);
}

void NavMesh_ZmenaChovaniViditelnost::RozhledNastaveni::Reflect(pf::Fields<RozhledNastaveni>& f) {
    f.Add("aktivni", &RozhledNastaveni::aktivni).Add("uhel", &RozhledNastaveni::uhel);
}

void NavMesh_ZmenaChovaniViditelnost::DohledNastaveni::Reflect(pf::Fields<DohledNastaveni>& f) {
    f.Add("aktivni", &DohledNastaveni::aktivni).Add("vzdalenost", &DohledNastaveni::vzdalenost);
}

void NavMesh_ZmenaChovaniViditelnost::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("tag", &Nastaveni::tag)
        .Add("opakovaniTestu", &Nastaveni::opakovaniTestu)
        .Add("offset", &Nastaveni::offset)
        .Add("rozhled", &Nastaveni::rozhled)
        .Add("dohled", &Nastaveni::dohled);
}

void NavMesh_ZmenaChovaniViditelnost::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("chovani", &DebugNastaveni::chovani)
        .Add("rozhled", &DebugNastaveni::rozhled)
        .Add("dohled", &DebugNastaveni::dohled);
}

void NavMesh_ZmenaChovaniViditelnost::Reflect(pf::Fields<NavMesh_ZmenaChovaniViditelnost>& f) {
    ReflectZmeny(f);
    f.Add("nastaveni", &NavMesh_ZmenaChovaniViditelnost::nastaveni)
        .Add("debug", &NavMesh_ZmenaChovaniViditelnost::debug);
}

void NavMesh_ZmenaChovaniViditelnost::OnStart() {
    Inicializace();
    StartRoutine(Hledani());
}

// Cheap exits come first, then the line of sight, the angle and the range. While the sought object
// is missing the test only looks it up and reports false, so a newly found object can be seen at
// the next test at the earliest.
bool NavMesh_ZmenaChovaniViditelnost::TestViditelnosti() {
    NavMesh_Postava_V2* postava = Postava();
    pf::Transform* tvor = postava ? postava->VratTransform() : nullptr;
    if (!hledany) {
        // Looked up again for the next test.
        pf::GameObject* o = pf::FindWithTag(nastaveni.tag);
        hledany = o ? &o->GetTransform() : nullptr;
        return false;
    }
    if (!tvor) {
        return false;
    }
    pf::QueryOptions volby;
    volby.ignore = &tvor->GetGameObject();
    pf::RaycastHit zasah;
    const pf::Vector3 oko = tvor->Position() + nastaveni.offset.agent;
    const pf::Vector3 cil = hledany->Position() + nastaveni.offset.hledany;
    // A line that hits nothing also counts as not seen: the sought object needs a collider on the
    // line that carries the tag.
    if (!pf::Physics::Linecast(oko, cil, &zasah, volby) || !zasah.collider ||
        !zasah.collider->CompareTag(nastaveni.tag)) {
        return false;
    }
    if (nastaveni.rozhled.aktivni) {
        // The angle maps linearly to a limit on the dot product of the forward and target
        // directions: 180 gives 0, 90 gives 0.5. Values above 180 are clamped to 0, the same as
        // 180.
        const float prah = std::clamp(1.f - static_cast<float>(nastaveni.rozhled.uhel) / 180.f, 0.f, 1.f);
        const pf::Vector3 smer = (hledany->Position() - tvor->Position()).Normalized();
        if (!(pf::Vector3::Dot(tvor->Forward(), smer) > prah)) {
            return false;
        }
    }
    // The range is measured from the eye point to the surface hit, not between the two objects'
    // origins.
    return !nastaveni.dohled.aktivni || zasah.distance <= nastaveni.dohled.vzdalenost;
}

pf::Routine NavMesh_ZmenaChovaniViditelnost::Hledani() {
    co_await pf::WaitUntil{[this] { return init; }};
    co_await pf::WaitUntil{[this] { return zapnuto; }};
    pf::GameObject* o = pf::FindWithTag(nastaveni.tag);
    hledany = o ? &o->GetTransform() : nullptr;
    while (true) {
        const bool videt = TestViditelnosti();
        // From the starting state Nerozhodnuto a failed test does nothing, so `neaktivni` is not
        // requested before the object has been seen once.
        if (videt && tam != Tam::Videt) {
            tam = Tam::Videt;
            Zmena();
        } else if (!videt && tam == Tam::Videt) {
            tam = Tam::Nevidet;
            // Waiting for the chase keeps this loop from testing alongside it; the chase runs its
            // own tests.
            co_await StartRoutine(Pronasledovani());
        }
        co_await pf::WaitSeconds{nastaveni.opakovaniTestu};
    }
}

pf::Routine NavMesh_ZmenaChovaniViditelnost::Pronasledovani() {
    NavMesh_Postava_V2* postava = Postava();
    if (!postava) {
        co_return;
    }
    postava->ZrusChovani();
    if (pf::NavMeshAgent* agent = postava->Agent(); agent && hledany) {
        // Set once, to where the object stands when sight is lost; the chase does not follow its
        // later movement.
        agent->SetDestination(hledany->Position());
    }
    float zbyva = kDobaPronasledovani;
    while (true) {
        const bool videt = TestViditelnosti();
        zbyva -= pf::Time::DeltaTime();
        NavMesh_Postava_V2* p = Postava();
        const pf::NavMeshAgent* agent = p ? p->Agent() : nullptr;
        // Checked before `videt`, so arrival wins when both fall on the same test. `tam` then
        // stays Nevidet, and the next sighting in Hledani requests `aktivni`.
        if (!agent || agent->RemainingDistance() < kDosazeno || zbyva <= 0.f) {
            ZmenaZpet();
            co_return;
        }
        if (videt) {
            // Recorded here so that Hledani does not request the same change again after the chase
            // returns.
            tam = Tam::Videt;
            Zmena();
            co_return;
        }
        co_await pf::WaitSeconds{nastaveni.opakovaniTestu};
    }
}

}  // namespace pondhop
