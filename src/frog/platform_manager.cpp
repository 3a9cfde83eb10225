/*
 * Connects the frog controller to the level around it: activation, touch buttons, score text,
 * pick-up icons and death. Button methods write straight into the frog or slow-fall component and,
 * on a press, raise startTouchem, which OnUpdate reads as first input. OnUpdate also releases held
 * buttons when time stops. SmrtHrace switches the frog off, requests the death panel and starts
 * routines that run on real time, so a stopped game clock does not hold them up.
 */
#include "frog/platform_manager.h"

#include "core/engine.h"
#include "frog/platform_ovladani.h"
#include "frog/platform_ovladani_zmena_gravitace.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "vr/vr_kamera.h"

namespace pondhop {

namespace {
constexpr float kPrahJoysticku = 0.5f;  // steering longer than this counts as the first input
}

void PlatformManager::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("aktivace", &Nastaveni::aktivace).Add("tagHrace", &Nastaveni::tagHrace);
}

void PlatformManager::SkoreNastaveni::Reflect(pf::Fields<SkoreNastaveni>& f) {
    f.Add("prefix", &SkoreNastaveni::prefix)
        .Add("desetinnychMist", &SkoreNastaveni::desetinnychMist)
        .Add("text", &SkoreNastaveni::text);
}

void PlatformManager::InstanceNastaveni::Reflect(pf::Fields<InstanceNastaveni>& f) {
    f.Add("efekt", &InstanceNastaveni::efekt).Add("cas", &InstanceNastaveni::cas);
}

void PlatformManager::PanelNastaveni::Reflect(pf::Fields<PanelNastaveni>& f) {
    f.Add("panel", &PanelNastaveni::panel).Add("cas", &PanelNastaveni::cas);
}

void PlatformManager::Smrt::Reflect(pf::Fields<Smrt>& f) {
    f.Add("setTrigger", &Smrt::setTrigger).Add("instance", &Smrt::instance).Add("panel", &Smrt::panel);
}

void PlatformManager::GUINastaveni::Reflect(pf::Fields<GUINastaveni>& f) {
    f.Add("dvojitySkok", &GUINastaveni::dvojitySkok).Add("zmenaGravitace", &GUINastaveni::zmenaGravitace);
}

void PlatformManager::Reflect(pf::Fields<PlatformManager>& f) {
    f.Add("nastaveni", &PlatformManager::nastaveni)
        .Add("skore", &PlatformManager::skore)
        .Add("smrt", &PlatformManager::smrt)
        .Add("GUI", &PlatformManager::GUI);
}

void PlatformManager::Bind(pf::Methods<PlatformManager>& m) {
    m.Add("ChuzeAktivace", &PlatformManager::ChuzeAktivace)
        .Add("ChuzeDeaktivace", &PlatformManager::ChuzeDeaktivace)
        .Add("ChuzeVertikalniAktivace", &PlatformManager::ChuzeVertikalniAktivace)
        .Add("ChuzeVertikalniDeaktivace", &PlatformManager::ChuzeVertikalniDeaktivace)
        .Add("Vyskoc", &PlatformManager::Vyskoc)
        .Add("ZmenaGravitaceAktivace", &PlatformManager::ZmenaGravitaceAktivace)
        .Add("ZmenaGravitaceDeaktivace", &PlatformManager::ZmenaGravitaceDeaktivace)
        .Add("DvojitySkokSebranoGUI", &PlatformManager::DvojitySkokSebranoGUI)
        .Add("ZmenaGravitaceSebranoGUI", &PlatformManager::ZmenaGravitaceSebranoGUI)
        .Add("SmrtHrace", &PlatformManager::SmrtHrace);
}

void PlatformManager::OnCreate() {
    ClaimInstance(this);
    // May stay empty in a scene without panels, so SmrtHrace and ZamkniEscape test it before use.
    panelManager = pf::FindObjectOfType<PanelManager>();
    // Both pick-up icons start hidden until something reports a pick-up through these same
    // methods.
    DvojitySkokSebranoGUI(false);
    ZmenaGravitaceSebranoGUI(false);
}

void PlatformManager::OnStart() {
    PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    if (!zabka) {
        return;
    }
    // With AktivniInterakci neither branch runs: the frog keeps its own state here and OnUpdate
    // switches it on later.
    if (nastaveni.aktivace == TypAktivace::Aktivni) {
        zabka->SetAktivni(true);
    } else if (nastaveni.aktivace == TypAktivace::Neaktivni) {
        zabka->SetAktivni(false);
    }
}

void PlatformManager::OnUpdate() {
    PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    if (!zabka) {
        return;
    }
    // aktivovano makes this a one-time step. Without it, the frog would be switched on again in
    // later frames, even after SmrtHrace had switched it off.
    if (nastaveni.aktivace == TypAktivace::AktivniInterakci && !aktivovano) {
        const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
        const OvladaniJoystick* joystick = OvladaniJoystick::instance.Get();
        const VR_Kamera* kamera = VR_Kamera::instance.Get();
        // Each input source is optional and one is enough. With a threshold of 0.5, a stick vector
        // of (0.3, 0.3) has length about 0.42 and does not count, while (0.4, 0.4) at about 0.57
        // does.
        if (startTouchem || (schema && schema->TestStiskuTlacitka(true)) ||
            (joystick && joystick->vysledekJoysticku.Magnitude() > kPrahJoysticku) ||
            (kamera && kamera->StisknutiVRTlacitkaDolu())) {
            aktivovano = true;
            zabka->SetAktivni(true);
        }
    }
    // A pause releases the held sideways and slow-fall buttons once; the depth button stays.
    if (pf::Time::TimeScale() == 0.f) {
        // The flag limits the release to the first paused frame and is rearmed once time runs
        // again, so the next pause releases the buttons anew.
        if (!deaktivaceVolana) {
            ChuzeDeaktivace();
            ZmenaGravitaceDeaktivace();
            deaktivaceVolana = true;
        }
    } else {
        deaktivaceVolana = false;
    }
}

void PlatformManager::ChuzeAktivace(float smer) {
    // Set before the frog is looked up, so a press made while there is no frog still counts as
    // first input once one exists.
    startTouchem = true;
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        zabka->touchVstupHorizontalni = smer;
    }
}

void PlatformManager::ChuzeDeaktivace() {
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        zabka->touchVstupHorizontalni = 0.f;
    }
}

void PlatformManager::ChuzeVertikalniAktivace(float smer) {
    startTouchem = true;
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        zabka->touchVstupVertikalni = smer;
    }
}

void PlatformManager::ChuzeVertikalniDeaktivace() {
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        zabka->touchVstupVertikalni = 0.f;
    }
}

void PlatformManager::Vyskoc() {
    startTouchem = true;
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        // Raises the jump flag only; unlike the walking buttons, this control has no release
        // method here that lowers it.
        zabka->skakani.skacu = true;
    }
}

void PlatformManager::ZmenaGravitaceAktivace() {
    startTouchem = true;
    // Slow fall lives in its own component, not in the frog controller, so the button does nothing
    // in a level without that component.
    if (PlatformOvladaniZmenaGravitace* slowFall = PlatformOvladaniZmenaGravitace::instance.Get()) {
        slowFall->zmenaGravitace = true;
    }
}

void PlatformManager::ZmenaGravitaceDeaktivace() {
    if (PlatformOvladaniZmenaGravitace* slowFall = PlatformOvladaniZmenaGravitace::instance.Get()) {
        slowFall->zmenaGravitace = false;
    }
}

void PlatformManager::DvojitySkokSebranoGUI(bool stav) {
    if (GUI.dvojitySkok) {
        GUI.dvojitySkok->SetActive(stav);
    }
}

void PlatformManager::ZmenaGravitaceSebranoGUI(bool stav) {
    if (GUI.zmenaGravitace) {
        GUI.zmenaGravitace->SetActive(stav);
    }
}

void PlatformManager::NastavTextSkore(float skoreHodnota) {
    if (!skore.text) {
        return;
    }
    const int mist = skore.desetinnychMist;
    // Rounding comes before formatting so that ties follow the half-even rule: with 0 decimals,
    // 2.5 shows as 2 and 3.5 as 4. With the default prefix and 2 decimals, 12.5 gives "CURRENT
    // SCORE", a line break and "12.50".
    skore.text->text = pf::ReplaceAll(skore.prefix, "<br>", "\n") +
                       pf::FormatFixed(pf::RoundHalfEven(skoreHodnota, mist), mist);
}

void PlatformManager::NastavTextSkore(float skoreHodnota, pf::Color barva) {
    if (skore.text) {
        skore.text->color = barva;
    }
    NastavTextSkore(skoreHodnota);
}

void PlatformManager::SmrtHrace() {
    const Engine* engine = Engine::instance.Get();
    if (smrtProbehla || (engine && engine->KonecHry())) {
        return;
    }
    // Set before any of the effects below, so a second hazard reporting death, even in the same
    // frame, returns at the check above.
    smrtProbehla = true;
    // A missing frog or animator skips only its own step; the panel and the effect still follow.
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        zabka->SetAktivni(false);
        if (zabka->komponenty.animator) {
            zabka->komponenty.animator->SetTrigger(smrt.setTrigger);
        }
    }
    // The lock waits for the same smrt.panel.cas that is passed to ZobrazPanel below, so the two
    // delays must stay tied to one value.
    StartRoutine(ZamkniEscape());
    if (panelManager) {
        panelManager->ZobrazPanel(panelManager->NajdiPanelPodleJmena(smrt.panel.panel), smrt.panel.cas);
    } else {
        pf::Log("PlatformManager: the scene has no PanelManager; the panel \"" + smrt.panel.panel +
                "\" is not shown");
    }
    if (smrt.instance.efekt) {
        StartRoutine(VytvorEfekt());
    }
}

// The back button does nothing until the death panel is up; then the panel
// current at that moment gets the remembered button.
pf::Routine PlatformManager::ZamkniEscape() {
    pf::Ref<pf::Button> zapamatovany;
    if (PanelManager::Panely* soucasny = panelManager ? panelManager->VratSoucasnyPanel() : nullptr) {
        // The button is taken off the panel itself and kept in this local handle across the waits.
        zapamatovany = soucasny->escapeButton;
        soucasny->escapeButton = nullptr;
    }
    co_await pf::WaitRealSeconds{smrt.panel.cas};
    // The delay can run out in the very frame in which the panel is due; waiting for the end of
    // that frame lets the change of panel come first.
    co_await pf::EndOfFrame{};
    // Looked up again because the current panel may have changed during the waits, so the earlier
    // pointer is not reused.
    if (PanelManager::Panely* soucasny = panelManager ? panelManager->VratSoucasnyPanel() : nullptr) {
        soucasny->escapeButton = zapamatovany;
    }
}

pf::Routine PlatformManager::VytvorEfekt() {
    co_await pf::WaitRealSeconds{smrt.instance.cas};
    // The player is searched for after the delay, so the effect appears where the player is by
    // then, not where death was reported.
    pf::GameObject* hrac = pf::FindWithTag(nastaveni.tagHrace);
    if (!hrac) {
        pf::Log("PlatformManager: no object tagged \"" + nastaveni.tagHrace +
                "\"; the death effect is not created");
        co_return;
    }
    pf::Instantiate(smrt.instance.efekt, hrac->GetTransform().Position(), pf::Quaternion::Identity);
}

}  // namespace pondhop
