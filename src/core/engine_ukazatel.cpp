/*
 * Shows the steering on the small VR HUD: at start it picks which panels and which steering track
 * are visible, then each update moves the dot. OnStart reads the joystick settings, the prefs and
 * the frog and car singletons once, so a later change in them does not switch the panels. It also
 * measures rozsah, the factor OnUpdate multiplies into the dot's position; while that is 0 the dot
 * is written to the centre. A level may lack a frog, a car or a raft, so each pointer is checked
 * before use.
 */
#include "core/engine_ukazatel.h"

#include "core/engine.h"
#include "frog/platform_ovladani.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/prefs/prefs.h"
#include "vehicles/auto_manager.h"
#include "vehicles/vor_manager.h"

namespace pondhop {

namespace {
constexpr float kOkraj = 4.f;  // UI units kept between the dot and the HUD's edge

void Zobraz(const pf::Ref<pf::GameObject>& objekt, bool stav) {
    if (objekt) {
        objekt->SetActive(stav);
    }
}
}  // namespace

void EngineUkazatel::OvladaniNastaveni::Reflect(pf::Fields<OvladaniNastaveni>& f) {
    f.Add("ukazatel", &OvladaniNastaveni::ukazatel)
        .Add("panel", &OvladaniNastaveni::panel)
        .Add("horizontalni", &OvladaniNastaveni::horizontalni)
        .Add("plny", &OvladaniNastaveni::plny)
        .Add("run", &OvladaniNastaveni::run);
}

void EngineUkazatel::MouchyNastaveni::Reflect(pf::Fields<MouchyNastaveni>& f) {
    f.Add("pocet", &MouchyNastaveni::pocet).Add("panel", &MouchyNastaveni::panel);
}

void EngineUkazatel::Reflect(pf::Fields<EngineUkazatel>& f) {
    f.Add("ovladani", &EngineUkazatel::ovladani).Add("mouchy", &EngineUkazatel::mouchy);
}

void EngineUkazatel::OnCreate() {
    ClaimInstance(this);
}

void EngineUkazatel::OnStart() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    bool pad = false;
    // Missing settings count as no gamepad and take the else branch. With a gamepad pad stays
    // false, so the full pad is hidden below as well.
    if (schema && schema->PouzivamGamepadVR()) {
        Zobraz(ovladani.panel, false);
        Zobraz(mouchy.panel, false);
        Zobraz(ovladani.run, false);
        Zobraz(ovladani.horizontalni, false);
    } else {
        if (pf::Prefs().GetInt("VRVisualRepresentation", 0) == 1) {
            const Engine* engine = Engine::instance.Get();
            Zobraz(ovladani.panel, true);
            // With no flies to catch, or no Engine, the fly panel keeps the state it already had.
            if (engine && engine->PocetMuch() > 0) {
                Zobraz(mouchy.panel, true);
            }
        } else {
            Zobraz(ovladani.panel, false);
            Zobraz(mouchy.panel, false);
        }
        Zobraz(ovladani.run, false);
        if (AutoManager::instance) {
            Zobraz(ovladani.horizontalni, false);
            pad = true;
        } else {
            // Without a frog (a raft level) the steering is sideways only.
            const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
            // The full pad needs a frog whose vertical input is enabled; otherwise the one-axis
            // track is shown in its place.
            pad = zabka && zabka->vertikalni.vstup.aktivni;
            Zobraz(ovladani.horizontalni, !pad);
        }
    }
    Zobraz(ovladani.plny, pad);

    const pf::RectTransform* hud = GetComponent<pf::RectTransform>();
    if (!hud || !ovladani.ukazatel) {
        pf::Log("EngineUkazatel: \"" + Name() +
                "\" needs its own RectTransform and ovladani.ukazatel; the dot stays");
        return;
    }
    // Half the HUD less half the dot and the margin keeps the dot inside the edge: widths 100 and
    // 20 give 50 - 10 - 4 = 36. Only widths count, yet OnUpdate uses the result for both axes.
    rozsah = hud->Rect().width * 0.5f - ovladani.ukazatel->Rect().width * 0.5f - kOkraj;
}

void EngineUkazatel::OnUpdate() {
    pf::RectTransform* tecka = ovladani.ukazatel.Get();
    if (!tecka) {
        return;
    }
    const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    const VorManager* vor = VorManager::instance.Get();
    const AutoManager* autoManager = AutoManager::instance.Get();
    const bool vorAktivni = vor && vor->Aktivni();
    // The frog comes first, and an active raft is enough to show the frog's velocity even while
    // its own controller is inactive. If no branch applies, the dot stays where it was last put.
    if (zabka && (zabka->Aktivni() || vorAktivni)) {
        const pf::Vector3 v = zabka->Vystup();
        // Velocity as a share of top speed: 3 of 6 with a rozsah of 36 puts the dot at 18.
        const float x = pf::Mathf::SafeDivide(v.x, zabka->horizontalni.rychlost.pozitivni) * rozsah;
        const float y = zabka->vertikalni.vstup.aktivni
                            ? pf::Mathf::SafeDivide(v.z, zabka->vertikalni.rychlost.pozitivni) * rozsah
                            : 0.f;
        tecka->SetAnchoredPosition3D({x, y, 0.f});
    } else if (vorAktivni) {
        tecka->SetAnchoredPosition3D({pf::Mathf::Clamp(vor->horizontal, -1.f, 1.f) * rozsah, 0.f, 0.f});
    } else if (autoManager && autoManager->Aktivni()) {
        // Limiting the length rather than each axis keeps the dot in a circle: input (1, 1)
        // becomes about (0.71, 0.71), not the corner.
        const pf::Vector2 v = pf::Vector2::ClampMagnitude(autoManager->Vystup(), 1.f);
        tecka->SetAnchoredPosition3D({v.x * rozsah, v.y * rozsah, 0.f});
    }
}

}  // namespace pondhop
