#pragma once
// The camera of the VR rig (one per scene in VR; per-class singleton).
//
// Each frame it classifies this frame's VR press (pressed, released, held;
// each flag holds for exactly that frame) from the controller adapter, or in
// the phone-viewer modes from a touch inside the middle 80 % of the screen
// width. While the pointer is shown and no gamepad is in use it runs the
// pointer: a UI raycast through the reticle (at the tip of the hand
// controller's anchor, or in front of the eyes) seen from the head camera,
// so the player aims by turning the controller. The first interactable control hit is
// selected and activated by a VR press (button modes) or by dwelling on it
// (buttonless modes): a Button clicks, a Toggle flips, a Dropdown opens, a
// Slider steps by a tenth of its range (at least 1 with whole numbers) and
// wraps from its maximum to its minimum.
//
// A routine attaches the reticle to the hand that holds the controller
// (waiting, with the reticle in front of the eyes, until one connects) and
// then sets `Init`; without a reticle canvas there is nothing to attach and
// `Init` is set at the first enable.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class VR_Kamera : public pf::Component, public pf::Singleton<VR_Kamera> {
public:
    enum class TypStisknuti : int32_t { Dolu = 0, Nahoru = 1, Drzeni = 2 };
    enum class StranaOvladaceNastaveni : int32_t { Prava = 0, Leva = 1 };

    // The maker's phone-viewer rig.
    struct OrvinVR {
        pf::Ref<pf::Transform> gyroOffset;  // its rotation offsets the gyroscope
        pf::Ref<pf::Camera> leveOko;
        pf::Ref<pf::Camera> praveOko;
        static void Reflect(pf::Fields<OrvinVR>& f);
    };
    // Hand-controller anchors; `laser` holds the pointer beams, each under one anchor.
    struct Kotvy {
        std::vector<pf::Ref<pf::GameObject>> laser;
        pf::Ref<pf::Transform> leftHandAnchor;
        pf::Ref<pf::Transform> rightHandAnchor;
        static void Reflect(pf::Fields<Kotvy>& f);
    };
    // The tethered headset's anchors; with `schovejKontroler` its controller
    // models show and hide with the pointer, like the Go's.
    struct OculusRift {
        std::vector<pf::Ref<pf::GameObject>> laser;
        pf::Ref<pf::Transform> leftHandAnchor;
        pf::Ref<pf::Transform> rightHandAnchor;
        bool schovejKontroler = true;
        static void Reflect(pf::Fields<OculusRift>& f);
    };
    // The Pico rig: pointer beams (shown with the pointer in the Pico mode),
    // the two eye cameras (they take the flat camera's background when the
    // VR set-up copies it) and the two controllers.
    struct PicoVR {
        std::vector<pf::Ref<pf::GameObject>> laser;
        pf::Ref<pf::Camera> leftEye;
        pf::Ref<pf::Camera> rightEye;
        pf::Ref<pf::Transform> pvrController0;
        pf::Ref<pf::Transform> pvrController1;
        static void Reflect(pf::Fields<PicoVR>& f);
    };
    // The gaze pointer; `canvas` is the reticle's own small canvas.
    struct Reticle {
        bool aktivni = true;       // the pointer is used
        float autoAktivace = 2.f;  // dwell seconds (real time) that activate a control
        pf::Ref<pf::Canvas> canvas;
        pf::Ref<pf::Image> progress;  // radial fill showing the dwell
        static void Reflect(pf::Fields<Reticle>& f);
    };
    struct DebugNastaveni {
        pf::Ref<pf::Transform> otaceni;  // optional: the object the editor pitch turns
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    OrvinVR orvinVR;
    Kotvy oculusGO;
    OculusRift oculusRift;
    PicoVR picoVR;
    Reticle reticle;
    DebugNastaveni debug;
    pf::Ref<pf::Camera> kamera;  // the head-tracked camera
    StranaOvladaceNastaveni stranaOvladace = StranaOvladaceNastaveni::Prava;

    StranaOvladaceNastaveni StranaOvladace() const { return stranaOvladace; }
    bool Init() const { return init; }  // the pointer has been attached (see the top)
    bool StisknutiVRTlacitkaDolu() const { return stisknutiVRTlacitka; }
    bool StisknutiVRTlacitkaNahoru() const { return stisknutiVRTlacitkaNahoru; }
    bool StisknutiVRTlacitkaDrzeni() const { return stisknutiVRTlacitkaDrzeni; }
    // The head camera's transform (the rig's own without one) and the rig's.
    pf::Transform& KameraTransform();
    pf::Transform& InstanceTransform() { return GetTransform(); }

    // This frame's press of the given type (see the top).
    bool TestStisknutiVRTlacitka(TypStisknuti typ) const;
    // Shows the pointer only when `stav`, a VR mode is on and no gamepad is in
    // use; without a reticle canvas it logs "VR Kurzor nebyl nalezen".
    void ZobrazKurzor(bool stav);
    bool KurzorZobrazen() const { return kurzorZobrazen; }
    // Forgets the control under the pointer (panels changed).
    void ZrusSelectableVybrane() { selectableVybrane = nullptr; }
    // The control under the pointer, or nullptr.
    pf::Selectable* SelectableVybrane() const { return selectableVybrane.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<VR_Kamera>& f);

private:
    struct Zasah {
        pf::GameObject* objekt = nullptr;
        float vzdalenost = 0.f;  // world units; 0 = unknown
    };
    std::vector<Zasah> Zasahy() const;
    void ZjisteniSelectable();
    void ZastavAktivaci();
    void UmistiReticle(float vzdalenost);
    void NastavLaser(bool prava, bool leva) const;
    void PripojReticle(pf::Transform* rodic);
    pf::Routine ProvedSelectable(pf::Ref<pf::Selectable> selectable);
    pf::Routine ReticlePocitani(float cas);
    pf::Routine OculusGoOvladacStrana();
    void Aktivuj(pf::Selectable& selectable);

    bool init = false;
    bool stisknutiVRTlacitka = false;
    bool stisknutiVRTlacitkaNahoru = false;
    bool stisknutiVRTlacitkaDrzeni = false;
    bool kurzorZobrazen = false;
    bool selectableNalezeno = false;
    bool zastaveniVolano = false;
    bool pocitadloProslo = false;
    bool stranaRutinaBezi = false;
    int slepyKrajLevy = 0;   // pixels: touches left of this are not the viewer button
    int slepyKrajPravy = 0;  // pixels: touches right of this are not
    float puvodniVzdalenost = 1.f;
    pf::Vector3 puvodniScale = pf::Vector3::One;
    pf::Vector3 reticlePozice;  // the reticle's local position at start
    pf::Ref<pf::Selectable> selectableVybrane;
    pf::RoutineHandle aktivace;
    pf::RoutineHandle pocitani;
};

inline constexpr pf::EnumEntry<VR_Kamera::StranaOvladaceNastaveni> kStranaOvladaceNames[] = {
    {"Prava", VR_Kamera::StranaOvladaceNastaveni::Prava}, {"Leva", VR_Kamera::StranaOvladaceNastaveni::Leva}};
constexpr std::span<const pf::EnumEntry<VR_Kamera::StranaOvladaceNastaveni>> EnumNames(
    VR_Kamera::StranaOvladaceNastaveni) {
    return kStranaOvladaceNames;
}

}  // namespace pondhop
