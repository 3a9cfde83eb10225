/*
 * Measures the distance between the character and a tagged object and requests a change whenever
 * the comparison flips. OnCreate orders the threshold range, OnStart stores the base speeds and
 * starts Mereni, and Mereni draws the threshold and keeps the last result in `vzdalenostBlizko`.
 */
#include "characters/nav_mesh_zmena_chovani_vzdalenost.h"

#include <algorithm>

#include "platform/core/random.h"

namespace pondhop {

namespace {
constexpr float kCekaniNaCil = 0.3f;  // s between looks for a missing target
}  // namespace

bool PlatiVzdalenost(PorovnaniVzdalenost porovnani, float d, float prah) {
    // Both comparisons include the threshold itself: with a threshold of 7, a distance of exactly
    // 7 holds either way.
    return porovnani == PorovnaniVzdalenost::VetsiNez ? d >= prah : d <= prah;
}

void NavMesh_ZmenaChovaniVzdalenost::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("tag", &Nastaveni::tag)
        .Add("opakovaniTestu", &Nastaveni::opakovaniTestu)
        .Add("porovnani", &Nastaveni::porovnani)
        .Add("vzdalenost", &Nastaveni::vzdalenost);
}

void NavMesh_ZmenaChovaniVzdalenost::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("ukazatel", &DebugNastaveni::ukazatel);
}

void NavMesh_ZmenaChovaniVzdalenost::Reflect(pf::Fields<NavMesh_ZmenaChovaniVzdalenost>& f) {
    ReflectZmeny(f);
    f.Add("nastaveni", &NavMesh_ZmenaChovaniVzdalenost::nastaveni)
        .Add("debug", &NavMesh_ZmenaChovaniVzdalenost::debug);
}

void NavMesh_ZmenaChovaniVzdalenost::OnCreate() {
    NavMesh_ZmenaChovani::OnCreate();
    // A reversed range collapses to its x: (8, 6) becomes (8, 8), which fixes the threshold at 8.
    nastaveni.vzdalenost.y = std::max(nastaveni.vzdalenost.y, nastaveni.vzdalenost.x);
}

void NavMesh_ZmenaChovaniVzdalenost::OnStart() {
    Inicializace();
    StartRoutine(Mereni());
}

pf::Routine NavMesh_ZmenaChovaniVzdalenost::Mereni() {
    co_await pf::WaitUntil{[this] { return init; }};
    pf::GameObject* o = pf::FindWithTag(nastaveni.tag);
    objektZmeny = o ? &o->GetTransform() : nullptr;
    vzdalenostVysledek = pf::Random::Range(nastaveni.vzdalenost.x, nastaveni.vzdalenost.y);
    // Starting from false, a condition that already holds at the first test requests `aktivni`,
    // while one that does not hold requests nothing.
    vzdalenostBlizko = false;
    while (true) {
        NavMesh_Postava_V2* postava = Postava();
        if (!postava || postava->PohybUkoncen()) {
            co_return;
        }
        co_await pf::WaitSeconds{nastaveni.opakovaniTestu};
        // If the target disappears later, measuring pauses here and `vzdalenostBlizko` keeps its
        // value, so losing the target requests no change by itself.
        while (!objektZmeny) {
            pf::GameObject* nalezeny = pf::FindWithTag(nastaveni.tag);
            objektZmeny = nalezeny ? &nalezeny->GetTransform() : nullptr;
            co_await pf::WaitSeconds{kCekaniNaCil};
        }
        // Read again because the character may have gone during the waits above.
        postava = Postava();
        if (!postava || !postava->VratTransform()) {
            co_return;
        }
        const float d = pf::Vector3::Distance(postava->VratTransform()->Position(), objektZmeny->Position());
        const bool plati = PlatiVzdalenost(nastaveni.porovnani, d, vzdalenostVysledek);
        if (plati && !vzdalenostBlizko) {
            vzdalenostBlizko = true;
            Zmena();
        } else if (!plati && vzdalenostBlizko) {
            vzdalenostBlizko = false;
            ZmenaZpet();
        }
    }
}

}  // namespace pondhop
