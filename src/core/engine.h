#pragma once
// The play state of one level scene: the time score and its stopwatch, the
// flies still to catch, the active switch of the level's player controller
// and the level end. One per level scene, on the level's control object next
// to PanelManager, NejlepsiSkoreManager and LevelSpousteniIngame.
//
// The score is the elapsed play time in seconds (lower is better); it runs
// only while the player controller is active, in game time (0 while paused).

#include "core/zabka_holcicka.h"
#include "levels/level_spousteni_ingame.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/animator.h"
#include "platform/ui/ui_widgets.h"
#include "scores/nejlepsi_skore_manager.h"
#include "ui/panel_manager.h"
#include "ui/tutorial_manager.h"
#include "vr/vr_ovladani_override.h"

namespace pondhop {

class Engine : public pf::Component, public pf::Singleton<Engine> {
public:
    // The stopwatch widgets.
    struct StopkyNastaveni {
        pf::Ref<pf::Image> progress;     // fill 0..1: share of the best time still left
        pf::Ref<pf::Animator> animator;  // has the trigger "Zmizeni" (disappear)
        pf::Ref<pf::Text> rozdilCasu;    // after-level difference to the best time
        static void Reflect(pf::Fields<StopkyNastaveni>& f);
    };
    // The level's tutorial panels; any but `ovladani` may be empty.
    struct TutorialNastaveni {
        pf::Ref<TutorialManager> ovladani;
        pf::Ref<TutorialManager> mouchy;
        pf::Ref<TutorialManager> slowFall;
        pf::Ref<TutorialManager> doubleJump;
        pf::Ref<TutorialManager> auticko;
        pf::Ref<TutorialManager> vor;
        static void Reflect(pf::Fields<TutorialNastaveni>& f);
    };
    // One VR steering override per game mode.
    struct VROvladaniNastaveni {
        pf::Ref<VR_OvladaniOverride> platform;
        pf::Ref<VR_OvladaniOverride> auticko;
        pf::Ref<VR_OvladaniOverride> bludiste;
        pf::Ref<VR_OvladaniOverride> run;
        pf::Ref<VR_OvladaniOverride> vor;
        static void Reflect(pf::Fields<VROvladaniNastaveni>& f);
    };

    // Settings (from the scene).
    bool debugZakazUkazatel = false;  // in the development editor: no VR HUD, fly count at once
    StopkyNastaveni stopky;
    TutorialNastaveni tutorial;
    VROvladaniNastaveni VROvladani;
    pf::Ref<pf::GameObject> tvKraje;  // TV border frame
    pf::TemplateRef ukazatel;         // the VR pointer HUD, created at run time in VR

    // Play state.
    float skore = 0.f;          // elapsed play time (s)
    float skoreNejlepsi = 0.f;  // best time read at start (s); 0 = no best yet
    bool stopkySchovany = false;
    pf::Ref<LevelSpousteniIngame> levelSpousteniIngame;
    pf::Ref<NejlepsiSkoreManager> nsm;
    pf::Ref<ZabkaHolcicka> zabkaHolcicka;
    pf::Ref<PanelManager> panelManeger;

    // Flies still to catch; may go below 0. Writing updates the VR HUD.
    int PocetMuch() const { return pocetMuch; }
    void SetPocetMuch(int value);
    // The level has ended. Writing true ends it (once); false is ignored.
    bool KonecHry() const { return konecHry; }
    void SetKonecHry(bool value);
    // Any of the frog, the toy car and the raft exists and is active; writing
    // passes the value to each of them that exists.
    bool Aktivni() const;
    void SetAktivni(bool value);

    // Called by the goal trigger with the entering collider.
    void KonecLevel(pf::Collider& other);
    // Fills the after-level difference to the best time.
    void NastavSkoreAfterscreen();
    // Starts the level's first tutorial and wires the pick-up tutorials.
    void NastavTutorialy();
    void ZapniTVOkraje();
    void VypniTVOkraje();
    // Creates the VR pointer HUD once the VR camera is ready (VR only).
    pf::Routine VRGUIUkazatel();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<Engine>& f);

private:
    void NastavSledovaniVR();
    void UmistiUkazatel(pf::GameObject& kopie);

    int pocetMuch = 0;
    bool konecHry = false;
};

}  // namespace pondhop
