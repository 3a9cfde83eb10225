/*
 * Turns panel changes into animator commands for the frogs, and answers the menu's outro,
 * controller check, preview and progress events. Creation registers the instance and hooks the
 * level manager's callback; start registers a handler for each panel name. The panel handlers go
 * through Vykukuji and Skakani, which act on the whole animator list. A missing reference is
 * logged or skipped, so an incomplete scene loses just the feature concerned.
 */
#include "core/engine_menu.h"

#include "levels/level_manager.h"
#include "levels/nacti_scenu.h"
#include "platform/core/log.h"
#include "platform/ui/ui_canvas.h"
#include "ui/dialog_manager.h"
#include "ui/dialog_zprava.h"
#include "ui/panel_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr float kOhniskovaVzdalenost = 1.8f;
// The enlargement is a move, not a scaling: from the original place the preview shifts by -116 in
// x, +77 in y and -504 in z.
const pf::Vector3 kNahledZvetseny{-116.f, 221.f, -504.f};
const pf::Vector3 kNahledPuvodni{0.f, 144.f, 0.f};

// A null object and one without a RectTransform end in the same log. The position is absolute, so
// repeating a call does not move the preview further.
void NastavNahled(pf::GameObject* rect, const pf::Vector3& pozice) {
    pf::RectTransform* rt = rect ? rect->GetComponent<pf::RectTransform>() : nullptr;
    if (!rt) {
        pf::Log("<color=red>EngineMenu: nahled nema RectTransform</color>");
        return;
    }
    rt->SetAnchoredPosition3D(pozice);
}
}  // namespace

void EngineMenu::BarvyModu::Reflect(pf::Fields<BarvyModu>& f) {
    f.Add("auticko", &BarvyModu::auticko)
        .Add("vor", &BarvyModu::vor)
        .Add("bludiste", &BarvyModu::bludiste)
        .Add("run", &BarvyModu::run)
        .Add("platform", &BarvyModu::platform);
}

void EngineMenu::OutroNastaveni::Reflect(pf::Fields<OutroNastaveni>& f) {
    f.Add("nactiScenu", &OutroNastaveni::nactiScenu).Add("dialog", &OutroNastaveni::dialog);
}

void EngineMenu::Reflect(pf::Fields<EngineMenu>& f) {
    f.Add("barvyModu", &EngineMenu::barvyModu)
        .Add("outro", &EngineMenu::outro)
        .Add("panelManager", &EngineMenu::panelManager)
        .Add("levelManager", &EngineMenu::levelManager)
        .Add("animator", &EngineMenu::animator)
        .Add("dofEfekt", &EngineMenu::dofEfekt)
        .Add("hvezdickyCastice", &EngineMenu::hvezdickyCastice);
}

void EngineMenu::Bind(pf::Methods<EngineMenu>& m) {
    m.Add("Intro", &EngineMenu::Intro)
        .Add("Outro", &EngineMenu::Outro)
        .Add("VRKontrolerTest", &EngineMenu::VRKontrolerTest)
        .Add("PanelZobrazen", &EngineMenu::PanelZobrazen)
        .Add("PanelSchovan", &EngineMenu::PanelSchovan)
        .Add("PanelLevel", &EngineMenu::PanelLevel)
        .Add("Vykukuji", &EngineMenu::Vykukuji)
        .Add("Skakani", &EngineMenu::Skakani)
        .Add("ZvetsiNahled", &EngineMenu::ZvetsiNahled)
        .Add("ZmensiNahled", &EngineMenu::ZmensiNahled);
}

void EngineMenu::OnCreate() {
    ClaimInstance(this);
    // The flag is static and outlives this object, so a value that no story consumed is cleared
    // when the menu is created again.
    introZMenu = false;
    if (LevelManager* lm = levelManager.Get()) {
        lm->metodaPoInitu.Add(DialogManager::Metoda(*this, &EngineMenu::LevelManagerPoInitu));
    } else {
        pf::Log("<color=red>EngineMenu: chybi levelManager, hvezdy ani outro nesleduji</color>");
    }
    if (pf::ImageEffect* dof = dofEfekt.Get()) {
        dof->SetValue("focalLength", kOhniskovaVzdalenost);
    }
}

void EngineMenu::OnStart() {
    PanelManager* pm = panelManager.Get();
    if (!pm) {
        pf::Log("<color=red>EngineMenu: chybi panelManager, zabky nevykukuji</color>");
        return;
    }
    // The frogs peek out for Nastaveni, Levely, Rate It and Kampan and hide for Hlavni menu,
    // SelfPromo and Loading. The panels are found by these texts, so renaming a panel in the scene
    // means changing its text here too.
    const auto zobrazen = DialogManager::Metoda(*this, &EngineMenu::PanelZobrazen);
    const auto schovan = DialogManager::Metoda(*this, &EngineMenu::PanelSchovan);
    pm->NastavMetoduPriZobrazeni("Hlavni menu Panel", schovan, true);
    pm->NastavMetoduPriZobrazeni("Nastaveni Panel", zobrazen, true);
    pm->NastavMetoduPriZobrazeni("Levely Panel", DialogManager::Metoda(*this, &EngineMenu::PanelLevel), true);
    pm->NastavMetoduPriZobrazeni("SelfPromo Panel", schovan, true);
    pm->NastavMetoduPriZobrazeni("Loading Panel", schovan, true);
    pm->NastavMetoduPriZobrazeni("Rate It Panel", zobrazen, true);
    pm->NastavMetoduPriZobrazeni("Kampan Panel", zobrazen, true);
}

void EngineMenu::Intro() {
    // Loads nothing itself. The flag has to be up before the story scene creates its EngineStory,
    // which reads it once in OnCreate and lowers it.
    introZMenu = true;
}

void EngineMenu::Outro() {
    // Goes through the shared instance, not the levelManager reference. With no instance the
    // levels count as unfinished and the dialog branch runs.
    const LevelManager* lm = LevelManager::instance.Get();
    if (lm && lm->VseSplneno()) {
        if (NactiScenu* n = outro.nactiScenu.Get()) {
            n->Proved();
        } else {
            pf::Log("<color=red>EngineMenu: chybi outro.nactiScenu</color>");
        }
    } else if (DialogZprava* d = outro.dialog.Get()) {
        d->Proved();
    } else {
        pf::Log("<color=red>EngineMenu: chybi outro.dialog</color>");
    }
}

void EngineMenu::VRKontrolerTest() {
    if (!VR_System::MamVR()) {
        return;
    }
    const VR_System* vr = VR_System::instance.Get();
    // Without a VR_System instance neither device can be confirmed, so the message is shown in
    // that case too.
    if (vr && (vr->MamKontroler() || vr->MamGamepad())) {
        return;
    }
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->ZobrazDialog(kPotrebujesOvladac, dm->delkaTrvaniZobrazeni, 0.f, false, {}, true, {}, true);
    }
}

// Skakani(false) ends a hop that was switched on earlier by a direct call, since none of the panel
// handlers turns hopping on.
void EngineMenu::PanelZobrazen() {
    Vykukuji(true);
    Skakani(false);
}

// Same effect as PanelZobrazen, but a handler of its own, so the level panel's behaviour can
// change without affecting the other panels.
void EngineMenu::PanelLevel() {
    Vykukuji(true);
    Skakani(false);
}

void EngineMenu::PanelSchovan() {
    Vykukuji(false);
    Skakani(false);
}

// The opposite trigger is cleared first, because one still pending from an earlier call could play
// the reverse movement afterwards. Vykukuji(true), for example, resets "VykouknutiZpet" and then
// sets "Vykouknuti".
void EngineMenu::Vykukuji(bool stav) {
    const char* zrus = stav ? "VykouknutiZpet" : "Vykouknuti";
    const char* spust = stav ? "Vykouknuti" : "VykouknutiZpet";
    for (const pf::Ref<pf::Animator>& a : animator) {
        if (pf::Animator* an = a.Get()) {
            an->ResetTrigger(zrus);
        }
    }
    for (const pf::Ref<pf::Animator>& a : animator) {
        if (pf::Animator* an = a.Get()) {
            an->SetTrigger(spust);
        }
    }
}

void EngineMenu::Skakani(bool stav) {
    for (const pf::Ref<pf::Animator>& a : animator) {
        if (pf::Animator* an = a.Get()) {
            an->SetBool("Skakani", stav);
        }
    }
}

void EngineMenu::ZvetsiNahled(pf::GameObject* rect) {
    NastavNahled(rect, kNahledZvetseny);
}

void EngineMenu::ZmensiNahled(pf::GameObject* rect) {
    NastavNahled(rect, kNahledPuvodni);
}

void EngineMenu::LevelManagerPoInitu() {
    // The web-portal statistics ("Received Stars", "Total Time") have no
    // service in this build, so only the star effect remains.
    const LevelManager* lm = levelManager.Get();
    if (!lm) {
        return;
    }
    // Compares the earned count with the total: 29 of 30 does nothing, 30 of 30 plays, and 0 of 0
    // would count as complete too. The effect is started again on each call while the two are
    // equal.
    if (lm->MetyZiskane() == lm->MetyVsechny()) {
        if (pf::ParticleSystem* p = hvezdickyCastice.Get()) {
            p->Play(true);
        }
    }
}

}  // namespace pondhop
