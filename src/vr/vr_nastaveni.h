#pragma once
// The scene's VR set-up (one per scene that can be shown in VR; per-class
// singleton). At the first enable it covers the screen with a black camera
// ("KameraVRCerna", depth 100), turns the scene into its VR form (`Aktivace`:
// camera rig of the mode from its template, menu canvas placed in world
// space, headset recentred once per run, support check with fall-back) or its
// flat form (`Deaktivace`: flat camera, XR device off) and then uncovers it.
// On a TV the VR form is refused and the scene takes its flat form. The run's
// dialog canvas follows: in VR it takes the menu canvas's placement, flat it
// is a screen overlay again.
//
// A failed support check (no XR device within 2 s of unscaled time) switches
// VR off, deletes "VRSystem", reloads the active scene and leaves the
// "not supported" message in `odlozenyDialog` for the next scene start.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_canvas.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_system.h"

namespace pondhop {

class VR_Nastaveni : public pf::Component, public pf::Singleton<VR_Nastaveni> {
public:
    // Lower than the default so that it registers before others read it at creation.
    static constexpr int kCreatePriority = -10;

    // What the camera rig follows.
    struct Sledovani {
        bool parent = false;        // the rig becomes a child of the followed object
        std::string tag = "<off>";  // find the followed object by this tag
        pf::Ref<pf::Transform> objekt;
        bool pozice = true;   // copy its position every frame
        bool rotace = false;  // copy its rotation every frame
        static void Reflect(pf::Fields<Sledovani>& f);
    };
    // A named placement of the menu canvas in VR.
    struct GUITransformaceTyp {
        std::string nazevGUIPozice;
        bool parentJeRoot = false;
        bool parentJeVRKamera = false;
        bool parentJeGyroObjekt = false;
        pf::Ref<pf::Transform> parent;
        bool transformace = true;
        pf::Vector2 widthHeight{600.f, 500.f};
        pf::Vector3 position{0.f, 3.15f, -3.f};
        pf::Vector3 rotation;  // Euler degrees
        float scale = 0.003f;
        bool pozicePodleKamery = false;         // placed relative to the rig
        float pozicePodleKameryRychlost = 0.f;  // follow rate; <= 0.01 = placed once
        static void Reflect(pf::Fields<GUITransformaceTyp>& f);
    };
    // Camera rig and extra objects for the listed modes (empty list = every mode).
    struct VRKomponentyTyp {
        std::string popis;
        std::vector<VR_System::VR> typVR{VR_System::VR::GoogleVRTlacitkove};
        std::vector<pf::TemplateRef> ostatni;
        pf::TemplateRef kameraSystem;
        static void Reflect(pf::Fields<VRKomponentyTyp>& f);
    };
    // Where a newly created rig is put.
    struct VRTransformaceTyp {
        bool aktivni = false;
        std::string tag;
        pf::Ref<pf::Transform> objekt;
        pf::Vector3 pozice;
        static void Reflect(pf::Fields<VRTransformaceTyp>& f);
    };

    bool aktualizujBarvyKamery = false;  // copy the flat camera's background to the VR camera
    pf::Vector2 clippingPlanes;          // VR camera near / far (m); (0, 0) = unchanged
    Sledovani sledovani;
    int indexDefaultniGuiPozice = 0;
    std::vector<GUITransformaceTyp> GUITransformace;
    VRTransformaceTyp VRTransformace;
    std::vector<VRKomponentyTyp> VRKomponenty;
    pf::Ref<pf::Canvas> canvas;              // the scene's main menu canvas
    pf::Ref<pf::GameObject> kamera;          // the flat camera
    std::string tagKamera = "<off>";         // find `kamera` by this tag; "<off>" = do not
    pf::Ref<VR_Ovladani> VROvladani;         // the scene's VR steering, if any
    pf::Ref<pf::GameObject> eventSystem;     // the UI event system; empty: the current one
    bool init = false;                       // the scene is in its VR form
    pf::Ref<pf::GameObject> instanceKamera;  // the camera rig in use

    static inline bool recenterProbehl = false;  // recentred once in this run
    static inline std::string odlozenyDialog;    // shown (10 s) at the next scene start

    // Applies the named menu placement; only in VR. With no placements it
    // logs "<color=red>Neni nastavena zadna GUI Transformace</color>".
    void NastavVRGui(const std::string& nazevPozice);
    // Applies a placement by index; an index outside the list is logged and 0 used.
    void NastavVRGuiIndex(int index);
    // The support check: loads `vrTyp` when needed and waits up to 2 s of
    // unscaled time for a device; without one it falls back (see the top).
    pf::Routine OvereniPodpory(std::string vrTyp, std::string vrJmeno);
    // The index of the first VRKomponenty entry for the current mode; 0 (logged) when none.
    int VratIndexAktivniVR() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    static void Reflect(pf::Fields<VR_Nastaveni>& f);

private:
    void ObrazovkaVypni();
    void ObrazovkaZapni();
    void Aktivace();
    void Deaktivace();
    void InstancujObjekty();
    // The dialogs' canvas takes the menu canvas's render mode, event camera,
    // anchored 3-D position, size and scale, so dialogs appear where the menu is.
    void DialogyDoCanvasu() const;
    // The dialogs' canvas back to a screen overlay at the screen centre, scale 1.
    static void DialogyNaObrazovku();
    void NastavCanvas(pf::Canvas& c, size_t index);
    pf::Camera* VRKamera() const;
    void OrvinVRRecenter();
    pf::Routine VRSettingsNastaveni(bool stav);
    pf::Routine PozicePodleKamery(size_t index);

    pf::Ref<pf::Camera> kameraKomponenta;
    pf::Ref<pf::GameObject> cerna;
    pf::RoutineHandle sledovaniCanvasu;
};

}  // namespace pondhop
