/*
 * Fits single scene items to the graphics level: one component shows or hides an object and its
 * optional counterpart, the other swaps a material. Both read the level at the moment Proved runs
 * and do not watch for changes, so Proved has to be called again after the level changes. With
 * `autoProved` the first call comes from OnStart.
 */
#include "settings/kvalita_objekt.h"

#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "settings/kvalita_manager.h"
#include "settings/kvalita_system.h"

namespace pondhop {

// Without a quality system the level counts as 0, so an object with a minimum of 1 gets hidden.
int AktualniStupenGrafiky() {
    const KvalitaSystem* system = KvalitaSystem::instance.Get();
    return system ? system->StupenGrafiky() : 0;
}

void KvalitaObjekt::Reflect(pf::Fields<KvalitaObjekt>& f) {
    f.Add("autoProved", &KvalitaObjekt::autoProved)
        .Add("omezeni", &KvalitaObjekt::omezeni)
        .Add("minimalniStupenGrafiky", &KvalitaObjekt::minimalniStupenGrafiky)
        .Add("umozniZobrazeni", &KvalitaObjekt::umozniZobrazeni)
        .Add("objekt", &KvalitaObjekt::objekt)
        .Add("objektInvertni", &KvalitaObjekt::objektInvertni);
}

void KvalitaObjekt::Bind(pf::Methods<KvalitaObjekt>& m) {
    m.Add("Proved", &KvalitaObjekt::Proved);
}

void KvalitaObjekt::OnStart() {
    if (autoProved) {
        Proved();
    }
}

void KvalitaObjekt::Proved() {
    const bool desktop = PlatformyManager::MamDesktop();
    // The extreme option adds the Desktop objects without removing the Mobil ones, so a phone with
    // it on passes both restrictions.
    const bool povoleno = omezeni == Omezeni::Vypnuto || (omezeni == Omezeni::Mobil && !desktop) ||
                          (omezeni == Omezeni::Desktop && (desktop || KvalitaManager::extreme));
    pf::GameObject* cil = objekt ? objekt.Get() : &GetGameObject();
    pf::GameObject* invertni = objektInvertni.Get();
    if (povoleno && AktualniStupenGrafiky() >= minimalniStupenGrafiky) {
        // Without this permission a passed test leaves both objects as they are, so something
        // hidden for another reason stays hidden. A failed test hides the target either way.
        if (umozniZobrazeni) {
            cil->SetActive(true);
            if (invertni) {
                invertni->SetActive(false);
            }
        }
        return;
    }
    cil->SetActive(false);
    if (invertni) {
        invertni->SetActive(true);
    }
}

void KvalitaMaterial::Reflect(pf::Fields<KvalitaMaterial>& f) {
    f.Add("autoProved", &KvalitaMaterial::autoProved)
        .Add("typPorovnani", &KvalitaMaterial::typPorovnani)
        .Add("stupenGrafiky", &KvalitaMaterial::stupenGrafiky)
        .Add("novyMaterial", &KvalitaMaterial::novyMaterial)
        .Add("meshRenderer", &KvalitaMaterial::meshRenderer);
}

void KvalitaMaterial::Bind(pf::Methods<KvalitaMaterial>& m) {
    m.Add("Proved", &KvalitaMaterial::Proved);
}

void KvalitaMaterial::OnCreate() {
    if (!meshRenderer) {
        meshRenderer = GetComponent<pf::MaterialSlots>();
    }
    if (meshRenderer) {
        // Taken before Proved can replace it; otherwise there would be no way back when the level
        // changes again.
        puvodniMaterial = meshRenderer->Get(0);
    } else {
        pf::Log("<color=red>KvalitaMaterial: \"" + Name() +
                "\" has no MaterialSlots; no material changes</color>");
    }
}

void KvalitaMaterial::OnStart() {
    if (autoProved) {
        Proved();
    }
}

void KvalitaMaterial::Proved() {
    if (!meshRenderer) {
        return;
    }
    const int stupen = AktualniStupenGrafiky();
    // Both comparisons are strict. With `stupenGrafiky` 2, `vyssi` swaps from level 3 up and the
    // other mode from level 1 down; level 2 keeps the original in both.
    const bool novy = typPorovnani == TypPorovnani::vyssi ? stupenGrafiky < stupen : stupen < stupenGrafiky;
    // If no new material is set, the original is applied even when the comparison holds.
    if (novy && novyMaterial) {
        meshRenderer->SetSharedMaterial(pf::LoadMaterial(novyMaterial.path));
    } else if (puvodniMaterial) {
        meshRenderer->SetSharedMaterial(puvodniMaterial);
    }
}

}  // namespace pondhop
