/*
 * Registers the settings of a route and of a random walk, then prepares both once in `OnCreate`,
 * whichever `typChovani` is chosen. The walk's range is put in order, and each route point
 * collects its tagged objects before its markers may be hidden.
 */
#include "characters/nav_mesh_manager.h"

#include <algorithm>

namespace pondhop {

void NavMesh_Manager::Body::Reflect(pf::Fields<Body>& f) {
    f.Add("popis", &Body::popis)
        .Add("deaktivuj", &Body::deaktivuj)
        .Add("vyberPozice", &Body::vyberPozice)
        .Add("poziceTag", &Body::poziceTag)
        .Add("pozice", &Body::pozice)
        .Add("poziceOffset", &Body::poziceOffset)
        .Add("dalsiBodTyp", &Body::dalsiBodTyp)
        .Add("dalsiBod", &Body::dalsiBod);
}

void NavMesh_Manager::TrasaNastaveni::Reflect(pf::Fields<TrasaNastaveni>& f) {
    f.Add("prvniBod", &TrasaNastaveni::prvniBod)
        .Add("body", &TrasaNastaveni::body)
        .Add("cyklujTrasu", &TrasaNastaveni::cyklujTrasu)
        .Add("prvniBodCyklu", &TrasaNastaveni::prvniBodCyklu)
        .Add("pocetCyklu", &TrasaNastaveni::pocetCyklu);
}

void NavMesh_Manager::NahodneChozeniNastaveni::Reflect(pf::Fields<NahodneChozeniNastaveni>& f) {
    f.Add("rozsahHledani", &NahodneChozeniNastaveni::rozsahHledani)
        .Add("dalsiPoziceTyp", &NahodneChozeniNastaveni::dalsiPoziceTyp)
        .Add("dalsiPozice", &NahodneChozeniNastaveni::dalsiPozice);
}

void NavMesh_Manager::Reflect(pf::Fields<NavMesh_Manager>& f) {
    f.Add("debug", &NavMesh_Manager::debug)
        .Add("typChovani", &NavMesh_Manager::typChovani)
        .Add("trasa", &NavMesh_Manager::trasa)
        .Add("nahodneChozeni", &NavMesh_Manager::nahodneChozeni);
}

void NavMesh_Manager::OnCreate() {
    pf::Vector2& rozsah = nahodneChozeni.dalsiPozice;
    // `y` comes first since it is the upper bound of the clamp below: (5, 3) ends as (3, 3), (-1,
    // 4) as (0, 4).
    rozsah.y = std::max(rozsah.y, 0.f);
    rozsah.x = std::clamp(rozsah.x, 0.f, rozsah.y);
    for (Body& bod : trasa.body) {
        if (!bod.poziceTag.empty()) {
            for (pf::GameObject* o : pf::FindGameObjectsWithTag(bod.poziceTag)) {
                bod.pozice.emplace_back(&o->GetTransform());
            }
        }
        // This runs after the tag search so that objects found by tag are hidden along with the
        // listed ones. The whole game object is switched off, not just its transform, so a marker
        // shared with an active point goes dark for both. Empty references are skipped.
        if (bod.deaktivuj) {
            for (pf::Ref<pf::Transform>& p : bod.pozice) {
                if (p) {
                    p->GetGameObject().SetActive(false);
                }
            }
        }
    }
}

}  // namespace pondhop
