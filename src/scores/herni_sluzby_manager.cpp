/*
 * Registers the sign-in settings, sets up the shared manager instance and supplies the player's
 * name for display.
 */
#include "scores/herni_sluzby_manager.h"

#include "ui/gui_lokalizace_manager.h"

namespace pondhop {

void HerniSluzbyManager::PoprveManualne::Reflect(pf::Fields<PoprveManualne>& f) {
    f.Add("android", &PoprveManualne::android).Add("IOS", &PoprveManualne::IOS);
}

void HerniSluzbyManager::AutoPrihlaseni::Reflect(pf::Fields<AutoPrihlaseni>& f) {
    f.Add("aktivni", &AutoPrihlaseni::aktivni)
        .Add("scena", &AutoPrihlaseni::scena)
        .Add("poprveManualne", &AutoPrihlaseni::poprveManualne);
}

void HerniSluzbyManager::Reflect(pf::Fields<HerniSluzbyManager>& f) {
    f.Add("autoPrihlaseni", &HerniSluzbyManager::autoPrihlaseni)
        .Add("avatarNacitaci", &HerniSluzbyManager::avatarNacitaci);
}

void HerniSluzbyManager::OnCreate() {
    // Only a root object is kept across scene loads here; a child depends on its parent's
    // lifetime.
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
    autoPrihlaseniPredchozi = autoPrihlaseni.aktivni;
}

// The localized substitute is fetched on each call and not stored, so jmenoHrace stays empty until
// a real name is set.
std::string HerniSluzbyManager::JmenoHrace() const {
    return jmenoHrace.empty() ? GUILokalizaceManager::LokalizaceHrac() : jmenoHrace;
}

}  // namespace pondhop
