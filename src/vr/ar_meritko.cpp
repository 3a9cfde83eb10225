/*
 * Turns a tap into a placement of the AR rig around the level. Init settles the reference point
 * and starts Umisteni, which polls frame by frame: Dotyk gives a screen point, Zasah a surface
 * point in tracking space, and Posun moves the offset object there. Posun then sets `posunuto`,
 * which unlocks NastavRotaci and NastavScale; the sliders go through the same two methods. Those
 * take total values, and `posledniRotace` and `posledniScale` hold what is already applied, so
 * that only the difference reaches the rig.
 */
#include "vr/ar_meritko.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "platform/services/ar.h"
#include "vr/ar_nastaveni.h"
#include "vr/ar_point_cloud.h"
#include "vr/vr_kamera.h"

namespace pondhop {

void AR_Meritko::Aktivace::Reflect(pf::Fields<Aktivace>& f) {
    f.Add("ukazanim", &Aktivace::ukazanim)
        .Add("dotykem", &Aktivace::dotykem)
        .Add("pouziPredchoziDotyk", &Aktivace::pouziPredchoziDotyk)
        .Add("vibrace", &Aktivace::vibrace)
        .Add("vrstvaPredAktivaci", &Aktivace::vrstvaPredAktivaci);
}

void AR_Meritko::Pozice::Reflect(pf::Fields<Pozice>& f) {
    f.Add("objekt", &Pozice::objekt).Add("tag", &Pozice::tag);
}

void AR_Meritko::Rotace::Reflect(pf::Fields<Rotace>& f) {
    f.Add("automaticky", &Rotace::automaticky);
}

void AR_Meritko::Velikost::Reflect(pf::Fields<Velikost>& f) {
    f.Add("automaticky", &Velikost::automaticky)
        .Add("ukladejZmenu", &Velikost::ukladejZmenu)
        .Add("hodnota", &Velikost::hodnota)
        .Add("minimum", &Velikost::minimum)
        .Add("maximum", &Velikost::maximum);
}

void AR_Meritko::UINastaveni::Reflect(pf::Fields<UINastaveni>& f) {
    f.Add("aktivaceVyzva", &UINastaveni::aktivaceVyzva)
        .Add("scale", &UINastaveni::scale)
        .Add("rotace", &UINastaveni::rotace);
}

// Only settings are registered; run-time state such as `posunuto` and `posledniScale` is not.
void AR_Meritko::Reflect(pf::Fields<AR_Meritko>& f) {
    f.Add("aktivace", &AR_Meritko::aktivace)
        .Add("pozice", &AR_Meritko::pozice)
        .Add("rotace", &AR_Meritko::rotace)
        .Add("velikost", &AR_Meritko::velikost)
        .Add("UI", &AR_Meritko::UI)
        .Add("nazevKliceScale", &AR_Meritko::nazevKliceScale);
}

void AR_Meritko::Bind(pf::Methods<AR_Meritko>& m) {
    m.Add("ProvedScaleSlider", &AR_Meritko::ProvedScaleSlider)
        .Add("ProvedRotaciSlider", &AR_Meritko::ProvedRotaciSlider)
        .Add("ProvedResetPredchoziDotyk", &AR_Meritko::ProvedResetPredchoziDotyk)
        .Add("NastavScale", &AR_Meritko::NastavScale)
        .Add("NastavRotaci", &AR_Meritko::NastavRotaci);
}

void AR_Meritko::ZobrazVyzvu(bool stav) const {
    if (pf::GameObject* vyzva = UI.aktivaceVyzva.Get()) {
        vyzva->SetActive(stav);
    }
}

// A reference set in the scene wins over the tag lookup. If neither gives one, the placement
// routine is not started.
void AR_Meritko::Init() {
    ZobrazVyzvu(false);
    if (!pozice.objekt) {
        if (pf::GameObject* nalezeny = pf::FindWithTag(pozice.tag)) {
            pozice.objekt = &nalezeny->GetTransform();
        }
    }
    if (!pozice.objekt) {
        pf::Log("<color=red>AR Meritko: Chybi mi referencni transform!</color>");
        return;
    }
    StartRoutine(Umisteni());
    // A priority show, so the plain hide that AR_Nastaveni schedules once tracking is found cannot
    // remove the cloud before the level is placed.
    if (AR_PointCloud* pc = AR_PointCloud::instance.Get()) {
        pc->ZobrazPointCloud(true);
    }
}

pf::Routine AR_Meritko::Umisteni() {
    while (!posunuto) {
        const AR_Nastaveni* ar = AR_Nastaveni::instance.Get();
        const bool trackuji = ar && ar->Trackuji();
        // Even a remembered point waits for tracking. It then places without a tap, prompt or
        // vibration.
        if (trackuji && aktivace.pouziPredchoziDotyk && predchoziDotykUdelan) {
            Posun(predchoziDotykPozice);
            break;
        }
        ZobrazVyzvu(trackuji);
        if (trackuji) {
            if (std::optional<pf::Vector2> bod = Dotyk()) {
                // A tap that meets no surface is dropped, and the loop waits for another one.
                if (std::optional<pf::Vector3> p = Zasah(*bod)) {
                    if (aktivace.pouziPredchoziDotyk) {
                        predchoziDotykUdelan = true;
                        predchoziDotykPozice = *p;
                    }
                    if (aktivace.vibrace) {
                        pf::Vibrate();
                    }
                    Posun(*p);
                    break;
                }
            }
        }
        co_await pf::NextFrame{};
    }
}

// Touches are looked at first, and only in the frame they begin, so a finger held down does not
// count again. A pointer or VR button press gives the screen centre wherever the pointer is: (960,
// 540) on a 1920 x 1080 screen.
std::optional<pf::Vector2> AR_Meritko::Dotyk() const {
    if (aktivace.dotykem) {
        for (int i = 0; i < pf::Input::TouchCount(); ++i) {
            const pf::Touch dotyk = pf::Input::GetTouch(i);
            if (dotyk.phase == pf::TouchPhase::Began) {
                return dotyk.position;
            }
        }
    }
    if (aktivace.ukazanim) {
        const VR_Kamera* vr = VR_Kamera::instance.Get();
        if (pf::Input::GetMouseButtonDown(0) || (vr && vr->StisknutiVRTlacitkaDolu())) {
            return pf::Vector2{pf::Screen::Width() * 0.5f, pf::Screen::Height() * 0.5f};
        }
    }
    return std::nullopt;
}

// Tests the tracked plane in tracking space and the colliders in world space, then returns the
// nearer hit in tracking space, as Posun expects. Without an AR camera or offset object there is
// no hit.
std::optional<pf::Vector3> AR_Meritko::Zasah(pf::Vector2 bod) const {
    const AR_Nastaveni* ar = AR_Nastaveni::instance.Get();
    const pf::Camera* kamera = ar ? ar->ARKamera() : nullptr;
    const pf::Transform* offset = ar ? ar->AROffsetTransform() : nullptr;
    if (!kamera || !offset) {
        return std::nullopt;
    }
    const pf::InputRay paprsek = kamera->ScreenPointToRay(bod);

    // The tracked surface lives in tracking space, the offset object's own space.
    const pf::InputRay mistni{offset->InverseTransformPoint(paprsek.origin),
                              offset->InverseTransformDirection(paprsek.direction).Normalized()};
    std::optional<pf::Vector3> plocha = pf::ArSession::HitTestPlane(mistni);
    // Measured in world units, like the collider distance it is compared with; under an offset
    // scaled by 30, a plane 2 units away in tracking space is 60 away here. The 0 for a missing
    // plane is not used, because the test below checks `plocha` first.
    float vzdalenostPlochy =
        plocha ? pf::Vector3::Distance(paprsek.origin, offset->TransformPoint(*plocha)) : 0.f;

    pf::RaycastHit hit;
    pf::QueryOptions volby;
    volby.layers = aktivace.vrstvaPredAktivaci;
    // An empty layer mask skips the physics ray. A collider at 40 beats a plane at 60; at equal
    // distance the plane wins.
    if (volby.layers.bits != 0 &&
        pf::Physics::Raycast(paprsek.origin, paprsek.direction, &hit, pf::Physics::kInfinity, volby) &&
        (!plocha || hit.distance < vzdalenostPlochy)) {
        return offset->InverseTransformPoint(hit.point);
    }
    return plocha;
}

void AR_Meritko::Posun(pf::Vector3 pozadovanaPozice) {
    const AR_Nastaveni* ar = AR_Nastaveni::instance.Get();
    pf::Transform* offset = ar ? ar->AROffsetTransform() : nullptr;
    const pf::Transform* reference = pozice.objekt.Get();
    if (!offset || !reference) {
        pf::Log("<color=red>AR Meritko: bez AR offsetu nebo referencniho bodu nelze umistit</color>");
        return;
    }
    // With the offset unturned and at scale 1, its position plus the point gives the reference:
    // reference (0, 0, 5) and point (1, -1, 2) put the offset at (-1, 1, 3). This is why the move
    // comes before turning and scaling, which both pivot on the reference and so keep the match.
    offset->SetPosition(reference->Position() - pozadovanaPozice);
    // Has to be set before the calls below, since NastavRotaci and NastavScale refuse to work
    // until it is.
    posunuto = true;
    if (rotace.automaticky) {
        AutoRotace();
    }
    if (velikost.automaticky) {
        float meritko = velikost.hodnota;
        if (velikost.ukladejZmenu && !nazevKliceScale.empty() && pf::Prefs().HasKey(nazevKliceScale)) {
            const float ulozene = pf::Prefs().GetFloat(nazevKliceScale, velikost.hodnota);
            // A stored value that is not finite falls back to `hodnota`. A finite one is clamped,
            // so 200 becomes 80 with the default limits; the min and max calls keep the range
            // valid if the two limits are swapped.
            if (std::isfinite(ulozene)) {
                meritko = pf::Mathf::Clamp(ulozene, std::min(velikost.minimum, velikost.maximum),
                                           std::max(velikost.minimum, velikost.maximum));
            }
        }
        NastavScale(meritko);
    }
    // The priority hide ends the priority show begun in Init; a plain one would be ignored.
    if (AR_PointCloud* pc = AR_PointCloud::instance.Get()) {
        pc->SchovejPointCloud(true);
    }
    // Reset here as well, because the point cloud leaves the mask alone when it is switched off or
    // not showing.
    if (pf::Camera* kamera = ar->ARKamera()) {
        kamera->cullingMask = pf::LayerMask::Everything();
    }
    ZobrazVyzvu(false);
}

// Finds the yaw that brings the camera's horizontal direction onto the reference's. Angle has no
// sign, so the y of the cross product supplies it: camera (0, 0, 1) and reference (1, 0, 0) give y
// = 1 and +90, swapped they give -90. The result goes in as a total yaw, which equals the turn
// needed while `posledniRotace` is still 0.
void AR_Meritko::AutoRotace() {
    const AR_Nastaveni* ar = AR_Nastaveni::instance.Get();
    const pf::Transform* kamera = ar ? ar->ARKameraTransform() : nullptr;
    const pf::Transform* reference = pozice.objekt.Get();
    if (!kamera || !reference) {
        return;
    }
    pf::Vector3 smerKamery = kamera->Forward();
    pf::Vector3 smerReference = reference->Forward();
    smerKamery.y = 0.f;
    smerReference.y = 0.f;
    if (smerKamery.SqrMagnitude() < 1e-8f || smerReference.SqrMagnitude() < 1e-8f) {
        return;  // looking straight down (or up): no horizontal direction to turn to
    }
    float uhel = pf::Vector3::Angle(smerKamery, smerReference);
    if (pf::Vector3::Cross(smerKamery, smerReference).y < 0.f) {
        uhel = -uhel;
    }
    NastavRotaci(uhel);
}

// Takes the total factor, not a multiplier. The pivot starts at the old factor and ends at the new
// one, so the rig changes by their ratio: 1 to 30 enlarges it 30 times, 30 to 60 only twice.
void AR_Meritko::NastavScale(float hodnota) {
    if (!posunuto) {
        pf::Log("Nemuzu scale, dokud neposunu");
        return;
    }
    // Zero must not get through: it would collapse the rig onto the reference and leave no ratio
    // to scale back by.
    if (!std::isfinite(hodnota) || hodnota <= 0.f) {
        pf::Log("AR Meritko: meritko " + pf::FloatToText(hodnota) + " neplati, nechavam " +
                pf::FloatToText(posledniScale));
        return;
    }
    const AR_Nastaveni* ar = AR_Nastaveni::instance.Get();
    pf::Transform* offset = ar ? ar->AROffsetTransform() : nullptr;
    const pf::Transform* reference = pozice.objekt.Get();
    if (!offset || !reference) {
        return;
    }
    // Scaling a parent placed at the reference point scales the rig about that point.
    pf::GameObject& pivot = pf::GameObject::Create("ARScale");
    pivot.GetTransform().SetPosition(reference->Position());
    pivot.GetTransform().SetLocalScale(pf::Vector3::One * posledniScale);
    pf::Transform* rodic = offset->Parent();
    offset->SetParent(&pivot.GetTransform(), true);
    pivot.GetTransform().SetLocalScale(pf::Vector3::One * hodnota);
    // The offset goes back under the parent it had before the temporary pivot is destroyed.
    offset->SetParent(rodic, true);
    posledniScale = hodnota;
    pf::Destroy(&pivot);

    if (pf::Slider* slider = UI.scale.Get()) {
        sliderScaleAktivni = false;
        // The slider runs backwards, with the maximum at 0: a factor of 30 between 10 and 80 shows
        // as 50/70, about 0.71. The flag keeps ProvedScaleSlider from acting on this update.
        slider->SetValueWithoutNotify(pf::Mathf::InverseLerp(velikost.maximum, velikost.minimum, hodnota));
        sliderScaleAktivni = true;
    }
}

// Uses the same pivot method as NastavScale, with yaw. The value is a total, so going from 30 to
// 50 degrees turns the rig by 20, and repeating a value does not add up.
void AR_Meritko::NastavRotaci(float hodnota) {
    if (!posunuto) {
        pf::Log("Nemuzu rotovat, dokud neposunu");
        return;
    }
    const AR_Nastaveni* ar = AR_Nastaveni::instance.Get();
    pf::Transform* offset = ar ? ar->AROffsetTransform() : nullptr;
    const pf::Transform* reference = pozice.objekt.Get();
    if (!offset || !reference || !std::isfinite(hodnota)) {
        return;
    }
    pf::GameObject& pivot = pf::GameObject::Create("ARRotate");
    pivot.GetTransform().SetPosition(reference->Position());
    pivot.GetTransform().SetEulerAngles({0.f, posledniRotace, 0.f});
    pf::Transform* rodic = offset->Parent();
    offset->SetParent(&pivot.GetTransform(), true);
    pivot.GetTransform().SetEulerAngles({0.f, hodnota, 0.f});
    offset->SetParent(rodic, true);
    // Read back from the pivot, so the next call starts from the angle the transform reports,
    // which may be written differently from `hodnota`.
    posledniRotace = pivot.GetTransform().EulerAngles().y;
    pf::Destroy(&pivot);

    if (pf::Slider* slider = UI.rotace.Get()) {
        sliderRotateAktivni = false;
        slider->SetValueWithoutNotify(hodnota);
        sliderRotateAktivni = true;
    }
}

void AR_Meritko::ProvedScaleSlider() {
    const pf::Slider* slider = UI.scale.Get();
    if (!sliderScaleAktivni || !slider) {
        return;
    }
    // Checked here too, since NastavScale would refuse silently to this caller and the unapplied
    // value would still be stored below.
    if (!posunuto) {
        pf::Log("Nemuzu scale, dokud neposunu");
        return;
    }
    // The reverse of the mapping in NastavScale: with limits 10 and 80, slider 0.5 gives 45. Only
    // this path writes the preference; a factor set through NastavScale directly is not stored.
    const float hodnota = pf::Mathf::Lerp(velikost.maximum, velikost.minimum, slider->Value());
    NastavScale(hodnota);
    if (velikost.ukladejZmenu && !nazevKliceScale.empty()) {
        pf::Prefs().SetFloat(nazevKliceScale, hodnota);
    }
}

// The slider value is used directly as degrees and is not stored.
void AR_Meritko::ProvedRotaciSlider() {
    if (const pf::Slider* slider = UI.rotace.Get(); sliderRotateAktivni && slider) {
        NastavRotaci(slider->Value());
    }
}

// Clearing the flag is enough, as the old point is not read without it. A level already placed
// stays where it is unless the scene is reloaded, after which a new tap is needed.
void AR_Meritko::ProvedResetPredchoziDotyk(bool restartSceny) {
    predchoziDotykUdelan = false;
    if (restartSceny) {
        pf::SceneManager::LoadScene(pf::SceneManager::ActiveSceneName());
    }
    pf::Log("AR Meritko: Resetuji pozici dotyku");
}

}  // namespace pondhop
