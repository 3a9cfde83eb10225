/*
 * Registers the settings of the three navigation behaviours under text names and completes them in
 * `OnCreate`. The route gathers its candidate points by tag, the random walk puts its range in
 * order and the flight looks up its threat. Nothing here moves a character; these objects only
 * hold the data.
 */
#include "characters/nav_mesh_chovani.h"

#include <algorithm>

namespace pondhop {

// Each string is the name its field is registered under. It is written separately from the member
// pointer, so renaming a member leaves the registered name as it was.
void DalsiCilNastaveni::Reflect(pf::Fields<DalsiCilNastaveni>& f) {
    f.Add("typ", &DalsiCilNastaveni::typ).Add("hodnota", &DalsiCilNastaveni::hodnota);
}

void NavMesh_ChovaniTrasa::PoziceNastaveni::Reflect(pf::Fields<PoziceNastaveni>& f) {
    f.Add("vyber", &PoziceNastaveni::vyber)
        .Add("tag", &PoziceNastaveni::tag)
        .Add("pozice", &PoziceNastaveni::pozice)
        .Add("offset", &PoziceNastaveni::offset);
}

void NavMesh_ChovaniTrasa::CilNastaveni::Reflect(pf::Fields<CilNastaveni>& f) {
    f.Add("popis", &CilNastaveni::popis)
        .Add("deaktivuj", &CilNastaveni::deaktivuj)
        .Add("autoZastav", &CilNastaveni::autoZastav)
        .Add("pozice", &CilNastaveni::pozice)
        .Add("dalsi", &CilNastaveni::dalsi);
}

void NavMesh_ChovaniTrasa::CyklovaniNastaveni::Reflect(pf::Fields<CyklovaniNastaveni>& f) {
    f.Add("aktivni", &CyklovaniNastaveni::aktivni).Add("pocet", &CyklovaniNastaveni::pocet);
}

void NavMesh_ChovaniTrasa::Reflect(pf::Fields<NavMesh_ChovaniTrasa>& f) {
    f.Add("debug", &NavMesh_ChovaniTrasa::debug)
        .Add("prvni", &NavMesh_ChovaniTrasa::prvni)
        .Add("cil", &NavMesh_ChovaniTrasa::cil)
        .Add("cykly", &NavMesh_ChovaniTrasa::cykly);
}

void NavMesh_ChovaniTrasa::OnCreate() {
    for (CilNastaveni& c : cil) {
        if (c.pozice.tag.empty()) {
            continue;
        }
        // Tagged objects are appended to the points already listed, without a check for
        // duplicates: an object both listed and tagged is held twice. Targets with `deaktivuj` set
        // are filled too.
        for (pf::GameObject* o : pf::FindGameObjectsWithTag(c.pozice.tag)) {
            c.pozice.pozice.emplace_back(&o->GetTransform());
        }
    }
}

void NavMesh_ChovaniNahodneChozeni::HledaniNastaveni::Reflect(pf::Fields<HledaniNastaveni>& f) {
    f.Add("rozsah", &HledaniNastaveni::rozsah).Add("pozice", &HledaniNastaveni::pozice);
}

void NavMesh_ChovaniNahodneChozeni::Reflect(pf::Fields<NavMesh_ChovaniNahodneChozeni>& f) {
    f.Add("debug", &NavMesh_ChovaniNahodneChozeni::debug)
        .Add("hledani", &NavMesh_ChovaniNahodneChozeni::hledani)
        .Add("autoZastav", &NavMesh_ChovaniNahodneChozeni::autoZastav)
        .Add("dalsi", &NavMesh_ChovaniNahodneChozeni::dalsi);
}

void NavMesh_ChovaniNahodneChozeni::OnCreate() {
    // The range must not run backwards or below zero.
    dalsi.hodnota.y = std::max(dalsi.hodnota.y, 0.f);
    // The upper end is settled first because `std::clamp` needs its low bound not above its high
    // one. So (5, 3) becomes (3, 3) and (1, -2) becomes (0, 0).
    dalsi.hodnota.x = std::clamp(dalsi.hodnota.x, 0.f, dalsi.hodnota.y);
}

void NavMesh_ChovaniUtek::ObjektNastaveni::Reflect(pf::Fields<ObjektNastaveni>& f) {
    f.Add("tag", &ObjektNastaveni::tag).Add("objekt", &ObjektNastaveni::objekt);
}

void NavMesh_ChovaniUtek::VzdalenostNastaveni::Reflect(pf::Fields<VzdalenostNastaveni>& f) {
    f.Add("opakovaniTestu", &VzdalenostNastaveni::opakovaniTestu)
        .Add("utek", &VzdalenostNastaveni::utek)
        .Add("cil", &VzdalenostNastaveni::cil);
}

void NavMesh_ChovaniUtek::Reflect(pf::Fields<NavMesh_ChovaniUtek>& f) {
    f.Add("debug", &NavMesh_ChovaniUtek::debug)
        .Add("autoZastav", &NavMesh_ChovaniUtek::autoZastav)
        .Add("objekt", &NavMesh_ChovaniUtek::objekt)
        .Add("vzdalenost", &NavMesh_ChovaniUtek::vzdalenost);
}

void NavMesh_ChovaniUtek::OnCreate() {
    // An object already assigned wins over the tag. If the search finds nothing, the reference
    // stays empty.
    if (!objekt.tag.empty() && !objekt.objekt) {
        if (pf::GameObject* o = pf::FindWithTag(objekt.tag)) {
            objekt.objekt = &o->GetTransform();
        }
    }
}

}  // namespace pondhop
