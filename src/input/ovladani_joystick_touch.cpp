/*
 * Converts finger touches into a stick value and moves the drawn knob along with it. For the
 * dynamic and static kinds a frame runs in three steps: KrokZony opens the zone, KrokDotyku tracks
 * one finger and sets the target and flags, KrokVyhlazeni eases value and knob. This order lets a
 * new touch take effect in the frame it begins. The tapping kind bypasses all three and does its
 * own work in KrokTapaci. OnStart must come first, since it computes the screen size, zone and
 * travel that the steps use.
 */
#include "input/ovladani_joystick_touch.h"

#include "input/ovladani_joystick.h"
#include "input/podil.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_events.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
pf::Vector2 Pozice(const pf::RectTransform& rect) {
    const pf::Vector3 p = rect.GetTransform().Position();
    return {p.x, p.y};
}

// A missing element is skipped, so the joystick also works without a drawn ring or knob. The z
// coordinate is set to 0.
void Umisti(pf::RectTransform* rect, pf::Vector2 p) {
    if (rect) {
        rect->GetTransform().SetPosition({p.x, p.y, 0.f});
    }
}

// Scale 0 hides an element while its object stays active; 1 shows it again.
void Meritko(pf::RectTransform* rect, float meritko) {
    if (rect) {
        rect->GetTransform().SetLocalScale({meritko, meritko, meritko});
    }
}

pf::Image* ObrazekNa(const pf::Ref<pf::RectTransform>& rect) {
    return rect ? rect->GetComponent<pf::Image>() : nullptr;
}

bool Konci(pf::TouchPhase faze) {
    return faze == pf::TouchPhase::Ended || faze == pf::TouchPhase::Canceled;
}
}  // namespace

// Without an OvladaniJoystick on the object neither axis counts as disabled.
bool OvladaniJoystickTouch::Deaktivovana(bool osaX) const {
    const OvladaniJoystick* joystick = GetComponent<OvladaniJoystick>();
    return joystick && (osaX ? joystick->deaktivujX : joystick->deaktivujY);
}

// The Alfa mode fades the image and leaves the scale alone; the other mode scales the element to 0
// at once.
void OvladaniJoystickTouch::Skryj(pf::RectTransform* rect, pf::Image* obrazek) {
    if (zmizeniJoysticku == ZmizeniJoysticku::Alfa) {
        if (obrazek) {
            obrazek->CrossFadeAlpha(0.f, casAlfa, true);
        }
    } else {
        Meritko(rect, 0.f);
    }
}

void OvladaniJoystickTouch::Zobraz(pf::RectTransform* rect, pf::Image* obrazek) {
    // The scale is restored in both modes, because the pause branch of OnUpdate sets it to 0
    // whatever the fade mode is.
    Meritko(rect, 1.f);
    if (zmizeniJoysticku == ZmizeniJoysticku::Alfa && obrazek) {
        obrazek->SetDrawnAlpha(1.f);
    }
}

void OvladaniJoystickTouch::OnStart() {
    sirkaObrazu = static_cast<float>(pf::Screen::Width());
    vyskaObrazu = static_cast<float>(pf::Screen::Height());
    procentaObrazuNormalizace = {procentaHorizontalne * 0.01f, procentaVertikalne * 0.01f};
    switch (typJoysticku) {
        case TypJoysticku::Dynamicky:
            // Ring and knob start hidden by scale even in Alfa mode; KrokDotyku scales them up
            // when a finger lands.
            Meritko(joystickDynamickyZacatek.Get(), 0.f);
            Meritko(joystickPacka.Get(), 0.f);
            zacatekObrazek = ObrazekNa(joystickDynamickyZacatek);
            packaObrazek = ObrazekNa(joystickPacka);
            if (joystickStatickyPodklad) {
                joystickStatickyPodklad->GetGameObject().SetActive(false);
            }
            break;
        case TypJoysticku::Tapaci:
            packaObrazek = ObrazekNa(joystickPacka);
            break;
        case TypJoysticku::Staticky:
            // Without the pad there is no centre to measure from. The early return leaves the
            // travel at 0, for which the target is (0, 0).
            if (!joystickStatickyPodklad) {
                pf::Log("<color=red>Pro staticky joystick je potreba podklad</color>");
                return;
            }
            // The pad's position is the lasting centre of the static kind; touches never move it,
            // unlike in the dynamic kind.
            zacatekDoteku = Pozice(*joystickStatickyPodklad);
            Umisti(joystickPacka.Get(), zacatekDoteku);
            if (joystickDynamickyZacatek) {
                joystickDynamickyZacatek->GetGameObject().SetActive(false);
            }
            break;
    }
    // The percentage describes the full width of the travel, and half of it is the radius: 20 on a
    // screen 1920 pixels wide gives 1920 * 0.2 * 0.5 = 192 pixels.
    rozsahJoystickuPrepocteny =
        rozsahTyp == RozsahTyp::Procenta ? sirkaObrazu * (rozsahJoysticku / 100.f) * 0.5f : rozsahJoysticku;
}

void OvladaniJoystickTouch::OnUpdate() {
    // Touches are not read while the time scale is 0, and value, target and flags stay as they
    // were.
    if (pf::Time::TimeScale() == 0.f) {
        Meritko(joystickDynamickyZacatek.Get(), 0.f);
        Meritko(joystickPacka.Get(), 0.f);
        return;
    }
    if (VR_System::MamVR()) {
        return;
    }
    const float dt = pf::Time::DeltaTime();
    if (typJoysticku == TypJoysticku::Tapaci) {
        KrokTapaci(dt);
        return;
    }
    KrokZony();
    if (jsemVoblastiJoysticku) {
        KrokDotyku();
    }
    KrokVyhlazeni(dt);
    // With no finger on the screen the tracking state is dropped. vratJoystick is left alone so
    // that a return begun by a lift runs on over the following frames. The 0 in fingerId matches
    // no finger, as touchBeganInit is false.
    if (pf::Input::TouchCount() == 0) {
        hledanyVysledekJoysticku = {};
        fingerId = 0;
        touchBeganInit = false;
        nastavJoystick = false;
    }
}

// Only raises the flag; KrokDotyku lowers it when the steering finger lifts. With 70 % on a 1920 x
// 1080 screen, a touch must begin at x below 1344 and y below 756.
void OvladaniJoystickTouch::KrokZony() {
    for (int i = 0; i < pf::Input::TouchCount(); ++i) {
        const pf::Touch dotek = pf::Input::GetTouch(i);
        if (dotek.phase == pf::TouchPhase::Began &&
            dotek.position.x < sirkaObrazu * procentaObrazuNormalizace.x &&
            dotek.position.y < vyskaObrazu * procentaObrazuNormalizace.y) {
            jsemVoblastiJoysticku = true;
        }
    }
}

void OvladaniJoystickTouch::KrokDotyku() {
    for (int i = 0; i < pf::Input::TouchCount(); ++i) {
        const pf::Touch dotek = pf::Input::GetTouch(i);
        // The steering finger is recognised by its id and not by its place in the touch list;
        // moves and lifts of other fingers are ignored.
        const bool prevzaty = touchBeganInit && dotek.fingerId == fingerId;
        if (dotek.phase == pf::TouchPhase::Began) {
            nastavJoystick = true;
            vratJoystick = false;
            // The static centre is fixed, so landing off it already gives a deflection. The
            // dynamic centre is put under the finger below, so its target starts at (0, 0) and the
            // finger has to move first.
            if (typJoysticku == TypJoysticku::Staticky) {
                NastavCilovouHodnotu(dotek.position);
                if (!touchBeganInit) {
                    fingerId = dotek.fingerId;
                    touchBeganInit = true;
                }
            } else if (!touchBeganInit) {
                zacatekDoteku = dotek.position;
                soucasnyDotek = dotek.position;
                hledanyVysledekJoysticku = {};
                Meritko(joystickDynamickyZacatek.Get(), 1.f);
                Meritko(joystickPacka.Get(), 1.f);
                Umisti(joystickDynamickyZacatek.Get(), zacatekDoteku);
                Umisti(joystickPacka.Get(), zacatekDoteku);
                fingerId = dotek.fingerId;
                touchBeganInit = true;
            }
        } else if (dotek.phase == pf::TouchPhase::Moved && prevzaty) {
            NastavCilovouHodnotu(dotek.position);
        } else if (Konci(dotek.phase) && prevzaty) {
            vratJoystick = true;
            touchBeganInit = false;
            nastavJoystick = false;
            jsemVoblastiJoysticku = false;
        }
    }
}

void OvladaniJoystickTouch::NastavCilovouHodnotu(pf::Vector2 pozice) {
    soucasnyDotek = pozice;
    // Replacing the disabled coordinate before the cut leaves the whole travel to the other axis:
    // with travel 100 and Y disabled, an offset of (100, 300) gives 1 for X, where cutting first
    // would give about 0.32. The knob uses the same point and so stays on that axis too.
    if (Deaktivovana(true)) {
        soucasnyDotek.x = zacatekDoteku.x;
    }
    if (Deaktivovana(false)) {
        soucasnyDotek.y = zacatekDoteku.y;
    }
    // With travel 100 an offset of (60, 80) has length 100 and gives (0.6, 0.8); an offset of
    // (300, 0) is cut to (100, 0) and gives (1, 0).
    const pf::Vector2 posun =
        pf::Vector2::ClampMagnitude(soucasnyDotek - zacatekDoteku, rozsahJoystickuPrepocteny);
    hledanyVysledekJoysticku = {PodilNeboNula(posun.x, rozsahJoystickuPrepocteny),
                                PodilNeboNula(posun.y, rozsahJoystickuPrepocteny)};
}

void OvladaniJoystickTouch::KrokVyhlazeni(float dt) {
    pf::RectTransform* packa = joystickPacka.Get();
    if (nastavJoystick) {
        vysledekJoysticku =
            rawAxis ? hledanyVysledekJoysticku
                    : pf::Vector2::Lerp(vysledekJoysticku, hledanyVysledekJoysticku, dt * lerpRychlost.tam);
        if (packa) {
            // The knob is placed from the finger position, not from the eased value, so by default
            // it keeps up with the finger while the value lags. The cut comes after the easing and
            // keeps the knob within the travel circle.
            const pf::Vector2 cil =
                vysledekAnimujPacku ? pf::Vector2::Lerp(Pozice(*packa), soucasnyDotek, dt * lerpRychlost.tam)
                                    : soucasnyDotek;
            Umisti(packa, zacatekDoteku +
                              pf::Vector2::ClampMagnitude(cil - zacatekDoteku, rozsahJoystickuPrepocteny));
        }
        // Undoes the fade-out that Skryj started at the previous release. The static kind looks up
        // no images, so there is nothing to do for it.
        if (zmizeniJoysticku == ZmizeniJoysticku::Alfa) {
            for (const pf::Ref<pf::Image>& obrazek : {zacatekObrazek, packaObrazek}) {
                if (obrazek) {
                    obrazek->SetDrawnAlpha(1.f);
                }
            }
        }
    } else if (vratJoystick) {
        vysledekJoysticku =
            rawAxis ? pf::Vector2{} : pf::Vector2::Lerp(vysledekJoysticku, {}, dt * lerpRychlost.zpet);
        if (packa) {
            Umisti(packa, pf::Vector2::Lerp(Pozice(*packa), zacatekDoteku, dt * lerpRychlost.zpet));
        }
        // The dynamic joystick is hidden only once the value has returned, so the knob is seen
        // gliding back; with rawAxis that is the frame of the release. Clearing vratJoystick makes
        // this run once per release.
        if (vysledekJoysticku.Magnitude() < 0.001f) {
            if (typJoysticku == TypJoysticku::Dynamicky) {
                Skryj(joystickDynamickyZacatek.Get(), zacatekObrazek.Get());
                Skryj(packa, packaObrazek.Get());
            }
            vratJoystick = false;
            vysledekJoysticku = {};
        }
    }
}

void OvladaniJoystickTouch::KrokTapaci(float dt) {
    pf::RectTransform* packa = joystickPacka.Get();
    const pf::EventSystem* ui = pf::EventSystem::Current();
    for (int i = 0; i < pf::Input::TouchCount(); ++i) {
        const pf::Touch dotek = pf::Input::GetTouch(i);
        // Both coordinates are divided by the width, so 192 pixels on a 1920 pixel wide screen
        // count as 0.1 in either direction.
        const pf::Vector2 p{PodilNeboNula(dotek.position.x, sirkaObrazu),
                            PodilNeboNula(dotek.position.y, sirkaObrazu)};
        if (dotek.phase == pf::TouchPhase::Began) {
            if (ui && ui->IsPointerOverGameObject(dotek.fingerId)) {
                return;  // a tap on the UI: the value keeps last frame's
            }
            Zobraz(packa, packaObrazek.Get());
            Umisti(packa, dotek.position);
            // The newest touch takes over steering. Its trailing point starts under the finger, so
            // only movement after landing counts.
            tapaciID = dotek.fingerId;
            tapaciPosun = p;
        } else if (dotek.fingerId != tapaciID) {
            continue;
        } else if (dotek.phase == pf::TouchPhase::Moved || dotek.phase == pf::TouchPhase::Stationary) {
            // The value is the finger's lead over a trailing point. With a step of 0.02 s, a move
            // from 0.5 to 0.6 pulls the point to 0.52 and leaves a lead of 0.08. Stationary
            // touches must run through here too: on a resting finger the lead shrinks by 20 % per
            // such frame and the value fades out.
            tapaciPosun = pf::Vector2::Lerp(tapaciPosun, p, dt * 10.f);
            hledanyVysledekJoysticku = (p - tapaciPosun) * tapaciCitlivost;
            Umisti(packa, dotek.position);
        } else if (Konci(dotek.phase)) {
            Skryj(packa, packaObrazek.Get());
            hledanyVysledekJoysticku = {};
            tapaciID = -1;
        }
    }
    // No easing and no limit here; a lift drops the value to zero in the same frame.
    vysledekJoysticku = hledanyVysledekJoysticku;
}

// Lists the settings and the three element references; the image references and tracking state are
// left out.
void OvladaniJoystickTouch::Reflect(pf::Fields<OvladaniJoystickTouch>& f) {
    f.Add("rawAxis", &OvladaniJoystickTouch::rawAxis)
        .Add("typJoysticku", &OvladaniJoystickTouch::typJoysticku)
        .Add("tapaciCitlivost", &OvladaniJoystickTouch::tapaciCitlivost)
        .Add("rozsahTyp", &OvladaniJoystickTouch::rozsahTyp)
        .Add("rozsahJoysticku", &OvladaniJoystickTouch::rozsahJoysticku)
        .Add("procentaHorizontalne", &OvladaniJoystickTouch::procentaHorizontalne)
        .Add("procentaVertikalne", &OvladaniJoystickTouch::procentaVertikalne)
        .Add("zmizeniJoysticku", &OvladaniJoystickTouch::zmizeniJoysticku)
        .Add("casAlfa", &OvladaniJoystickTouch::casAlfa)
        .Add("joystickStatickyPodklad", &OvladaniJoystickTouch::joystickStatickyPodklad)
        .Add("joystickDynamickyZacatek", &OvladaniJoystickTouch::joystickDynamickyZacatek)
        .Add("joystickPacka", &OvladaniJoystickTouch::joystickPacka)
        .Add("vysledekAnimujPacku", &OvladaniJoystickTouch::vysledekAnimujPacku)
        .Add("lerpRychlost", &OvladaniJoystickTouch::lerpRychlost);
}

}  // namespace pondhop
