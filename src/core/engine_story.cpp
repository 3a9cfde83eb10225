/*
 * Plays the story timeline after a delay and lets the VR back button leave it early. Creation
 * consumes EngineMenu::introZMenu and redirects the listed loaders, start launches the Spust
 * routine, and each update polls the controller. Skipping does not stop the routine; it just runs
 * its own loader.
 */
#include "core/engine_story.h"

#include "core/engine_menu.h"
#include "levels/nacti_scenu.h"
#include "platform/core/log.h"
#include "ui/panel_manager.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_system.h"

namespace pondhop {

void EngineStory::NactiScenuNastaveni::Reflect(pf::Fields<NactiScenuNastaveni>& f) {
    f.Add("preskoceniVR", &NactiScenuNastaveni::preskoceniVR)
        .Add("nastavMenu", &NactiScenuNastaveni::nastavMenu)
        .Add("zrusLoadingVR", &NactiScenuNastaveni::zrusLoadingVR);
}

void EngineStory::Reflect(pf::Fields<EngineStory>& f) {
    f.Add("cekani", &EngineStory::cekani)
        .Add("panelManager", &EngineStory::panelManager)
        .Add("playableDirector", &EngineStory::playableDirector)
        .Add("kameraKruh", &EngineStory::kameraKruh)
        .Add("nactiScenu", &EngineStory::nactiScenu);
}

void EngineStory::OnCreate() {
    if (!EngineMenu::introZMenu) {
        return;
    }
    // Lowered at once, so a later story not opened from the menu keeps its loaders' own targets.
    EngineMenu::introZMenu = false;
    for (const pf::Ref<NactiScenu>& n : nactiScenu.nastavMenu) {
        if (NactiScenu* loader = n.Get()) {
            // Just the first entry is replaced: {"A", "B"} becomes {"Menu", "B"}, and an empty
            // list becomes {"Menu"}.
            if (loader->scenaNactena.empty()) {
                loader->scenaNactena.push_back("Menu");
            } else {
                loader->scenaNactena.front() = "Menu";
            }
        }
    }
}

void EngineStory::OnStart() {
    StartRoutine(Spust());
}

pf::Routine EngineStory::Spust() {
    if (VR_System::MamVR()) {
        if (PanelManager* pm = panelManager.Get()) {
            pm->SchovejPanely();
        }
        for (const pf::Ref<NactiScenu>& n : nactiScenu.zrusLoadingVR) {
            if (NactiScenu* loader = n.Get()) {
                loader->panel = nullptr;
            }
        }
        // The dereference below needs the camera. There is no time limit, so in VR the story does
        // not begin until one exists.
        if (!VR_Kamera::instance) {
            co_await pf::WaitUntil{[] { return static_cast<bool>(VR_Kamera::instance); }};
        }
        VR_Kamera& kamera = *VR_Kamera::instance;
        if (pf::Transform* prvni = kamera.InstanceTransform().Child(0)) {
            prvni->SetRotation(pf::Quaternion::Euler(0.f, 180.f, 0.f));
        }
        if (pf::GameObject* kruh = kameraKruh.Get()) {
            pf::Transform& t = kruh->GetTransform();
            // Parent first: the local position and angles that follow are relative to the camera.
            t.SetParent(&kamera.KameraTransform(), false);
            t.SetLocalPosition(pf::Vector3::Zero);
            t.SetLocalEulerAngles({0.f, -90.f, 0.f});
        }
    }
    // Unaffected by game time scale. In VR it counts from the camera being ready: a camera after 1
    // s and cekani of 2 give about 3 s.
    co_await pf::WaitRealSeconds{cekani};
    if (pf::Timeline* t = playableDirector.Get()) {
        t->Play();
    } else {
        pf::Log("<color=red>EngineStory: chybi playableDirector, pribeh nehraje</color>");
    }
}

void EngineStory::OnUpdate() {
    const VR_Kontroler* k = VR_Kontroler::instance.Get();
    if (preskoceno || !k || !k->StisknutiVRTlacitkaZpet()) {
        return;
    }
    if (NactiScenu* n = nactiScenu.preskoceniVR.Get()) {
        // Latched so that a button held over several frames runs the loader once; without a loader
        // it stays unset.
        preskoceno = true;
        pf::Log("EngineStory: preskakuji pribeh");
        n->Proved();
    }
}

}  // namespace pondhop
