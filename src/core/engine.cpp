/*
 * Runs the round of one level: it times the player, shows the time against the best one and
 * decides when the level is finished. OnStart gathers the partners and the best time, and OnUpdate
 * advances `skore` while one of the player controls is active. KonecLevel leads to SetKonecHry
 * once no flies are left to collect, which stops the controls and publishes the result.
 * `skoreNejlepsi` is read once in OnStart and 0 means there is no best time yet. Partners reached
 * through `instance` may be absent from a level, so each use checks for null.
 */
#include "core/engine.h"

#include <cmath>

#include "core/engine_level.h"
#include "core/engine_ukazatel.h"
#include "core/moucha.h"
#include "frog/platform_kamera.h"
#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "frog/platform_ovladani_aktivator.h"
#include "input/ovladani_joystick.h"
#include "input/platformy_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "services/everyplay_manager.h"
#include "vehicles/auto_manager.h"
#include "vehicles/vor_manager.h"
#include "vr/vr_kamera.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
const pf::Color kCervena{1.f, 0.f, 0.f, 1.f};
const pf::Color kZelena{0.f, 1.f, 0.f, 1.f};
constexpr float kCervenaPosledni = 3.f;  // seconds before the best time when the text turns red

// Scans the scene on each call, so the result is the number of flies at that moment, not a running
// count.
int PocetMuchVeScene() {
    return static_cast<int>(pf::FindObjectsOfType<Moucha>().size());
}
}  // namespace

void Engine::StopkyNastaveni::Reflect(pf::Fields<StopkyNastaveni>& f) {
    f.Add("progress", &StopkyNastaveni::progress)
        .Add("animator", &StopkyNastaveni::animator)
        .Add("rozdilCasu", &StopkyNastaveni::rozdilCasu);
}

void Engine::TutorialNastaveni::Reflect(pf::Fields<TutorialNastaveni>& f) {
    f.Add("ovladani", &TutorialNastaveni::ovladani)
        .Add("mouchy", &TutorialNastaveni::mouchy)
        .Add("slowFall", &TutorialNastaveni::slowFall)
        .Add("doubleJump", &TutorialNastaveni::doubleJump)
        .Add("auticko", &TutorialNastaveni::auticko)
        .Add("vor", &TutorialNastaveni::vor);
}

void Engine::VROvladaniNastaveni::Reflect(pf::Fields<VROvladaniNastaveni>& f) {
    f.Add("platform", &VROvladaniNastaveni::platform)
        .Add("auticko", &VROvladaniNastaveni::auticko)
        .Add("bludiste", &VROvladaniNastaveni::bludiste)
        .Add("run", &VROvladaniNastaveni::run)
        .Add("vor", &VROvladaniNastaveni::vor);
}

void Engine::Reflect(pf::Fields<Engine>& f) {
    f.Add("debugZakazUkazatel", &Engine::debugZakazUkazatel)
        .Add("stopky", &Engine::stopky)
        .Add("tutorial", &Engine::tutorial)
        .Add("VROvladani", &Engine::VROvladani)
        .Add("tvKraje", &Engine::tvKraje)
        .Add("ukazatel", &Engine::ukazatel);
}

void Engine::OnCreate() {
    ClaimInstance(this);
    NastavSledovaniVR();
}

// The VR rig follows the flat camera when smooth VR motion is chosen, else the VR camera.
void Engine::NastavSledovaniVR() {
    VR_Nastaveni* vrNastaveni = VR_Nastaveni::instance.Get();
    // The instance may belong to another scene; comparing scene names keeps this level from
    // changing that scene's setting.
    if (!vrNastaveni || vrNastaveni->GetGameObject().SceneName() != GetGameObject().SceneName()) {
        pf::Log("Engine: scene \"" + GetGameObject().SceneName() +
                "\" has no VR_Nastaveni; the VR follow tag is left unset");
        return;
    }
    vrNastaveni->sledovani.tag = pf::Prefs().GetInt("VRPlynulyPohyb", 0) == 1 ? "MainCamera" : "VRKamera";
}

void Engine::OnStart() {
    pf::GameObject& objekt = GetGameObject();
    panelManeger = objekt.GetComponent<PanelManager>();
    nsm = objekt.GetComponent<NejlepsiSkoreManager>();
    levelSpousteniIngame = objekt.GetComponent<LevelSpousteniIngame>();
    zabkaHolcicka = pf::FindObjectOfType<ZabkaHolcicka>();

    if (nsm) {
        // This value stays the previous best for the whole round, even after a better time is
        // written at the end.
        skoreNejlepsi = nsm->VratNejlepsiSkore();
    } else {
        pf::Log("Engine: no NejlepsiSkoreManager next to Engine on \"" + objekt.Name() + "\"; no best time");
    }
    // With no best time there is nothing to count down from, so the ring starts empty. OnUpdate
    // returns before its hiding step in that case, so the empty ring does not fire the animation.
    if (skoreNejlepsi == 0.f && stopky.progress) {
        stopky.progress->SetFillAmount(0.f);
    }
    if (PlatformManager* pm = PlatformManager::instance.Get()) {
        pm->NastavTextSkore(skoreNejlepsi);
    } else {
        pf::Log("Engine: the level has no PlatformManager; the score text is not written");
    }

    NastavTutorialy();

    if (PlatformyManager::MamTV() && panelManeger) {
        // The panel manager keeps these callbacks, so they hold a handle and check it rather than
        // trusting `this` to be alive when a panel is shown.
        pf::Ref<Engine> self = this;
        panelManeger->NastavMetoduPriZobrazeni(
            [self] {
                if (self)
                    self->ZapniTVOkraje();
            },
            true);
        panelManeger->NastavMetoduPriZobrazeni(
            "Ingame Panel",
            [self] {
                if (self)
                    self->VypniTVOkraje();
            },
            false);
    }

    // The Apple TV remote is held sideways: its axes swap, one of them inverted.
    if (pf::Device().platform == pf::RuntimePlatform::TvOS) {
        OvladaniJoystick* joystick = OvladaniJoystick::instance.Get();
        if (OvladaniJoystickKlavesy* klavesy =
                joystick ? joystick->ovladaniJoystick.klavesy.Get() : nullptr) {
            klavesy->horizontal = {"Vertical", true};
            // Just the axis name changes here; the other settings of the vertical axis stay as
            // they were.
            klavesy->vertical.jmeno = "Horizontal";
        }
        if (pf::EventSystem* eventSystem = pf::EventSystem::Current()) {
            eventSystem->horizontalAxis = "VerticalIngameMenu";
            eventSystem->verticalAxis = "HorizontalIngameMenu";
        }
    }

    // With the HUD disabled in the editor the fly count still has to be set, since KonecLevel
    // depends on it. Otherwise the routine takes care of it after creating the HUD.
    if (debugZakazUkazatel && pf::Device().isEditor) {
        SetPocetMuch(PocetMuchVeScene());
    } else {
        StartRoutine(VRGUIUkazatel());
    }

    if (VR_System::MamVR()) {
        if (PlatformKamera* kamera = PlatformKamera::instance.Get()) {
            // Replaces the camera values set in the level with fixed ones for VR play.
            kamera->rychlost.rychlostX = 2.f;
            kamera->rychlost.rychlostY = 0.8f;
            kamera->rychlost.rychlostYGravitacni = 0.8f;
            kamera->offset.offsetY = 1.6f;
            kamera->offset.offsetZ = -8.f;
        }
    }
}

// Starts at most one tutorial for the level and prepares those of the pick-ups. The controls
// tutorial has priority; if its start returns false, the game mode picks the next one. Without
// `tutorial.ovladani` the mode tutorials are not tried either, but the pick-ups are still set up.
void Engine::NastavTutorialy() {
    TutorialManager* ovladani = tutorial.ovladani.Get();
    if (!ovladani) {
        pf::Log("Engine: tutorial.ovladani is not set; no tutorial is started");
    } else if (!ovladani->SpustTutorial(0.f, false)) {
        const EngineLevel* level = EngineLevel::instance.Get();
        // A level without EngineLevel counts as a platform level, where the fly tutorial starts if
        // there are flies.
        const ModHry mod = level ? level->mod : ModHry::Platform;
        if (mod == ModHry::Auticko) {
            if (tutorial.auticko) {
                tutorial.auticko->SpustTutorial();
            }
            pf::Log("Auticko tutorial");
        } else if (mod == ModHry::Vor) {
            if (tutorial.vor) {
                tutorial.vor->SpustTutorial();
            }
            pf::Log("Vor tutorial");
        } else if (PocetMuchVeScene() > 0 && tutorial.mouchy) {
            tutorial.mouchy->SpustTutorial();
        }
    }

    // Gravity change wins when a pick-up grants both.
    for (PlatformOvladaniAktivator* aktivator : pf::FindObjectsOfType<PlatformOvladaniAktivator>()) {
        pf::Ref<TutorialManager> cil;
        if (aktivator->aktivujZmenuGravitace) {
            cil = tutorial.slowFall;
        } else if (aktivator->aktivujDvojitySkok) {
            cil = tutorial.doubleJump;
        } else {
            continue;
        }
        // Captures the handle by value, because the callback runs long after this loop, and checks
        // it again at that time. A pick-up that grants neither ability keeps its own callback.
        aktivator->metodaAktivator = [cil] {
            if (cil) {
                cil->SpustTutorial();
            }
        };
    }
}

// Time stands still while no control is active. Without a best time the text counts up; with one
// it counts down. For a best time of 20 s, 5 s of play show 15 and a ring filled to 0.75.
void Engine::OnUpdate() {
    if (!Aktivni()) {
        return;
    }
    skore += pf::Time::DeltaTime();
    PlatformManager* pm = PlatformManager::instance.Get();
    if (skoreNejlepsi <= 0.f) {
        if (pm) {
            pm->NastavTextSkore(skore);
        }
        return;
    }
    // The fill as the previous frame left it: the stopwatch goes once it ran out.
    if (!stopkySchovany && stopky.progress && stopky.progress->FillAmount() <= 0.f) {
        // Fires once, as `stopkySchovany` blocks it afterwards. This frame leaves the text alone;
        // from the next one the countdown goes on below zero.
        if (stopky.animator) {
            stopky.animator->SetTrigger("Zmizeni");
        }
        stopkySchovany = true;
        return;
    }
    if (stopky.progress) {
        stopky.progress->SetFillAmount(1.f - skore / skoreNejlepsi);
    }
    const float zbyva = skoreNejlepsi - skore;
    if (pm) {
        // Exactly 3 s left is already red, and so are the negative values after the best time has
        // passed.
        if (zbyva > kCervenaPosledni) {
            pm->NastavTextSkore(zbyva);
        } else {
            pm->NastavTextSkore(zbyva, kCervena);
        }
    }
}

void Engine::KonecLevel(pf::Collider& other) {
    // Once the round has ended and the controls are inactive, further contacts with the goal are
    // ignored here.
    if (!other.CompareTag("Player") || !Aktivni()) {
        return;
    }
    if (pocetMuch <= 0) {
        SetKonecHry(true);
        return;
    }
    if (zabkaHolcicka) {
        zabkaHolcicka->ZobrazBublinku();
    }
    pf::Log("Potrebujes mouchu");
}

// A one-way switch: false is ignored and so is a second true, so the result is reported once.
void Engine::SetKonecHry(bool value) {
    if (!value || konecHry) {
        return;
    }
    konecHry = true;
    if (zabkaHolcicka) {
        zabkaHolcicka->AnimaceKonec();
    }
    if (levelSpousteniIngame) {
        levelSpousteniIngame->LevelSplnen(skore);
    }
    // Comes after the level is reported and before the after-screen is filled. Inactive controls
    // also stop OnUpdate, so `skore` keeps its final value.
    SetAktivni(false);
    NastavSkoreAfterscreen();
    const std::string text = pf::FormatFixed(skore, 2);
    if (EveryplayManager* everyplay = EveryplayManager::instance.Get()) {
        everyplay->NastavMetadata(text);
    }
    pf::Log("[Skore] " + text);
}

// Saving the new time first does not disturb the comparison, because `skoreNejlepsi` still holds
// the earlier best.
void Engine::NastavSkoreAfterscreen() {
    if (nsm) {
        nsm->ZapisNejlepsiSkore(skore);
    }
    pf::Text* text = stopky.rozdilCasu.Get();
    if (!text) {
        return;
    }
    if (skoreNejlepsi == 0.f) {
        text->text = pf::FormatFixed(skore, 2);
        return;
    }
    // Against a best of 20 s, 18.5 s shows -1.50 in green and 21.25 s shows +1.25 in red. The
    // minus sign comes from the number and the plus is added by hand. An equal time counts as not
    // better and shows +0.00 in red.
    const float rozdil = skore - skoreNejlepsi;
    if (rozdil < 0.f) {
        text->color = kZelena;
        text->text = pf::FormatFixed(rozdil, 2);
    } else {
        text->color = kCervena;
        text->text = "+" + pf::FormatFixed(rozdil, 2);
    }
}

void Engine::SetPocetMuch(int value) {
    // Stored before the HUD check, so the goal test works in levels without a HUD. At zero the
    // counter and its panel are switched off, and nothing here switches them on again for a later
    // positive value.
    pocetMuch = value;
    EngineUkazatel* hud = EngineUkazatel::instance.Get();
    if (!hud) {
        return;
    }
    if (pf::Text* pocet = hud->mouchy.pocet.Get()) {
        pocet->text = std::to_string(value);
        if (value <= 0) {
            pocet->GetGameObject().SetActive(false);
        }
    }
    if (value <= 0 && hud->mouchy.panel) {
        hud->mouchy.panel->SetActive(false);
    }
}

// One active control out of frog, car and raft is enough; a control missing from the level counts
// as inactive.
bool Engine::Aktivni() const {
    const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    const AutoManager* autoManager = AutoManager::instance.Get();
    const VorManager* vor = VorManager::instance.Get();
    return (zabka && zabka->Aktivni()) || (autoManager && autoManager->Aktivni()) || (vor && vor->Aktivni());
}

// Applies to every control present, not just the one in use, so after SetAktivni(false) no other
// control is left to keep the clock running.
void Engine::SetAktivni(bool value) {
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        zabka->SetAktivni(value);
    }
    if (AutoManager* autoManager = AutoManager::instance.Get()) {
        autoManager->SetAktivni(value);
    }
    if (VorManager* vor = VorManager::instance.Get()) {
        vor->SetAktivni(value);
    }
}

void Engine::ZapniTVOkraje() {
    if (tvKraje) {
        tvKraje->SetActive(true);
    }
}

void Engine::VypniTVOkraje() {
    if (tvKraje) {
        tvKraje->SetActive(false);
    }
}

pf::Routine Engine::VRGUIUkazatel() {
    if (!VR_System::MamVR()) {
        co_await pf::NextFrame{};
        co_return;
    }
    // The HUD is attached to the VR camera's parts, so it is not created until that camera exists
    // and reports that it is initialised.
    co_await pf::WaitWhile{[] { return !VR_Kamera::instance; }};
    // Still waiting, never dereferencing, should the camera go meanwhile.
    co_await pf::WaitWhile{[] {
        const VR_Kamera* kamera = VR_Kamera::instance.Get();
        return !kamera || !kamera->Init();
    }};
    pf::GameObject* kopie = pf::Instantiate(ukazatel);
    // Follows the Instantiate because SetPocetMuch writes the count into the HUD's texts, which
    // have to exist by then.
    SetPocetMuch(PocetMuchVeScene());
    if (kopie) {
        UmistiUkazatel(*kopie);
    }
    co_await pf::NextFrame{};
}

// In the editor the HUD hangs in front of the head; on a headset it sits on
// the hand that holds the controller.
void Engine::UmistiUkazatel(pf::GameObject& kopie) {
    pf::Transform& tr = kopie.GetTransform();
    if (pf::Device().isEditor) {
        pf::GameObject* hlava = pf::FindWithTag("VRKamera");
        tr.SetParent(hlava ? &hlava->GetTransform() : nullptr, false);
        // The local pose is set after the parent, so these numbers are relative to the head. If no
        // head is found the parent is null and they become scene coordinates.
        tr.SetLocalPosition({0.f, -0.35f, 0.95f});
        tr.SetLocalEulerAngles({-20.f, 0.f, 0.f});
        tr.SetLocalScale(pf::Vector3::One * 0.001f);
        return;
    }
    const VR_Kamera* kamera = VR_Kamera::instance.Get();
    // Stays null when there is no camera or no headset matches, which leaves the HUD without a
    // parent. The Pico branch uses one controller whichever hand is chosen.
    pf::Transform* rodic = nullptr;
    if (kamera) {
        const bool prava = kamera->StranaOvladace() == VR_Kamera::StranaOvladaceNastaveni::Prava;
        if (VR_System::MamOculusGo()) {
            rodic = (prava ? kamera->oculusGO.rightHandAnchor : kamera->oculusGO.leftHandAnchor).Get();
        } else if (VR_System::MamOculusRift()) {
            rodic = (prava ? kamera->oculusRift.rightHandAnchor : kamera->oculusRift.leftHandAnchor).Get();
        } else if (VR_System::MamPicoVR()) {
            rodic = kamera->picoVR.pvrController0.Get();
        }
    }
    tr.SetParent(rodic, false);
    tr.SetLocalPosition({0.f, 0.03f, 0.03f});
    tr.SetLocalEulerAngles({30.f, 0.f, 0.f});
    tr.SetLocalScale(pf::Vector3::One * 0.0003f);
}

}  // namespace pondhop
