/*
 * Puts a scene into its VR or flat form at start and keeps the camera rig and menu canvas in step
 * afterwards. OnStart hides the picture, then Aktivace or Deaktivace does the immediate work and
 * leaves the steps that need several frames to VRSettingsNastaveni, which ends by showing the
 * picture again. The rig has to be created before the canvas is placed, because the placement
 * reads instanceKamera and VR_Kamera::instance. The init flag gates the per-frame updates. The
 * static recenterProbehl and odlozenyDialog outlive a scene load, so a failed support check can
 * pass its message to the reloaded scene.
 */
#include "vr/vr_nastaveni.h"

#include <algorithm>

#include "input/konfiguruj_joysticky.h"
#include "input/platformy_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_file.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_dont_destroy.h"
#include "vr/vr_kamera.h"

namespace pondhop {

namespace {
constexpr const char* kCerna = "KameraVRCerna";
constexpr float kCernaHloubka = 100.f;
constexpr float kPrahTazeniVR = 20.f;        // pixels
constexpr float kCekaniNaZarizeni = 2.f;     // s of unscaled time
constexpr float kDelkaDialogu = 10.f;        // s
constexpr float kRychlostJenJednou = 0.01f;  // follow rates up to this place the canvas once

// Looks for the template's own name and for the name with "(Clone)", so an object is found whether
// it was placed in the scene or instantiated. The template must be set, since target is
// dereferenced unchecked; InstancujObjekty tests it first.
bool ExistujeJakoSablona(const pf::TemplateRef& sablona) {
    const std::string& jmeno = sablona.target->name;
    return pf::Find(jmeno) || pf::Find(jmeno + "(Clone)");
}

pf::GameObject* NajdiJakoSablona(const pf::TemplateRef& sablona) {
    const std::string& jmeno = sablona.target->name;
    pf::GameObject* objekt = pf::Find(jmeno);
    return objekt ? objekt : pf::Find(jmeno + "(Clone)");
}
}  // namespace

void VR_Nastaveni::Sledovani::Reflect(pf::Fields<Sledovani>& f) {
    f.Add("parent", &Sledovani::parent)
        .Add("tag", &Sledovani::tag)
        .Add("objekt", &Sledovani::objekt)
        .Add("pozice", &Sledovani::pozice)
        .Add("rotace", &Sledovani::rotace);
}

void VR_Nastaveni::GUITransformaceTyp::Reflect(pf::Fields<GUITransformaceTyp>& f) {
    f.Add("nazevGUIPozice", &GUITransformaceTyp::nazevGUIPozice)
        .Add("parentJeRoot", &GUITransformaceTyp::parentJeRoot)
        .Add("parentJeVRKamera", &GUITransformaceTyp::parentJeVRKamera)
        .Add("parentJeGyroObjekt", &GUITransformaceTyp::parentJeGyroObjekt)
        .Add("parent", &GUITransformaceTyp::parent)
        .Add("transformace", &GUITransformaceTyp::transformace)
        .Add("widthHeight", &GUITransformaceTyp::widthHeight)
        .Add("position", &GUITransformaceTyp::position)
        .Add("rotation", &GUITransformaceTyp::rotation)
        .Add("scale", &GUITransformaceTyp::scale)
        .Add("pozicePodleKamery", &GUITransformaceTyp::pozicePodleKamery)
        .Add("pozicePodleKameryRychlost", &GUITransformaceTyp::pozicePodleKameryRychlost);
}

void VR_Nastaveni::VRKomponentyTyp::Reflect(pf::Fields<VRKomponentyTyp>& f) {
    f.Add("popis", &VRKomponentyTyp::popis)
        .Add("typVR", &VRKomponentyTyp::typVR)
        .Add("ostatni", &VRKomponentyTyp::ostatni)
        .Add("kameraSystem", &VRKomponentyTyp::kameraSystem);
}

void VR_Nastaveni::VRTransformaceTyp::Reflect(pf::Fields<VRTransformaceTyp>& f) {
    f.Add("aktivni", &VRTransformaceTyp::aktivni)
        .Add("tag", &VRTransformaceTyp::tag)
        .Add("objekt", &VRTransformaceTyp::objekt)
        .Add("pozice", &VRTransformaceTyp::pozice);
}

// init, instanceKamera and the private references are left out because Aktivace, InstancujObjekty
// and the routines set them while the scene runs.
void VR_Nastaveni::Reflect(pf::Fields<VR_Nastaveni>& f) {
    f.Add("aktualizujBarvyKamery", &VR_Nastaveni::aktualizujBarvyKamery)
        .Add("clippingPlanes", &VR_Nastaveni::clippingPlanes)
        .Add("sledovani", &VR_Nastaveni::sledovani)
        .Add("indexDefaultniGuiPozice", &VR_Nastaveni::indexDefaultniGuiPozice)
        .Add("GUITransformace", &VR_Nastaveni::GUITransformace)
        .Add("VRTransformace", &VR_Nastaveni::VRTransformace)
        .Add("VRKomponenty", &VR_Nastaveni::VRKomponenty)
        .Add("canvas", &VR_Nastaveni::canvas)
        .Add("kamera", &VR_Nastaveni::kamera)
        .Add("tagKamera", &VR_Nastaveni::tagKamera)
        .Add("VROvladani", &VR_Nastaveni::VROvladani)
        .Add("eventSystem", &VR_Nastaveni::eventSystem);
}

void VR_Nastaveni::OnCreate() {
    ClaimInstance(this);
}

void VR_Nastaveni::OnStart() {
    // A camera assigned in the scene wins over the tag; the search runs just when none is
    // assigned.
    if (!kamera && tagKamera != "<off>") {
        kamera = pf::FindWithTag(tagKamera);
    }
    // The component is cached here because Aktivace later deactivates the object, while OnUpdate
    // still reads the background colour from it.
    if (pf::GameObject* k = kamera.Get()) {
        kameraKomponenta = k->GetComponent<pf::Camera>();
    }
    // The cover goes up before either form is built, so the half-built scene is not seen.
    // VRSettingsNastaveni, started by both branches, takes it down.
    ObrazovkaVypni();
    if (VR_System::MamVR()) {
        Aktivace();
    } else {
        Deaktivace();
    }
    if (!odlozenyDialog.empty()) {
        if (DialogManager* dialogy = DialogManager::instance.Get()) {
            dialogy->ZobrazDialog(odlozenyDialog, kDelkaDialogu, 0.f, false, {}, false, {}, false);
        }
        // Cleared even when there is no DialogManager, so a message is shown at most once and does
        // not turn up in a later scene.
        odlozenyDialog.clear();
    }
}

// A camera that draws no layers but clears to black, at depth 100, covers cameras of lower depth.
// The menu canvas is disabled separately because a canvas can be drawn on top of what the cameras
// render.
void VR_Nastaveni::ObrazovkaVypni() {
    pf::GameObject& objekt = pf::GameObject::Create(kCerna);
    pf::Camera& c = objekt.AddComponent<pf::Camera>();
    c.depth = kCernaHloubka;
    c.clearFlags = pf::ClearFlags::SolidColor;
    c.backgroundColor = pf::Color{0.f, 0.f, 0.f, 1.f};
    c.cullingMask = pf::LayerMask::Nothing();
    cerna = &objekt;
    if (pf::Canvas* c2 = canvas.Get()) {
        c2->SetEnabled(false);
    }
}

// Undoes ObrazovkaVypni. It tolerates a cover that is already gone, and the canvas is enabled in
// either case.
void VR_Nastaveni::ObrazovkaZapni() {
    if (pf::GameObject* c = cerna.Get()) {
        pf::Destroy(c);
    }
    cerna = nullptr;
    if (pf::Canvas* c = canvas.Get()) {
        c->SetEnabled(true);
    }
}

// Null until a VR_Kamera exists, which may be as late as the creation of the rig, so callers have
// to test the result or accept an empty event camera.
pf::Camera* VR_Nastaveni::VRKamera() const {
    const VR_Kamera* k = VR_Kamera::instance.Get();
    return k ? k->kamera.Get() : nullptr;
}

void VR_Nastaveni::Aktivace() {
    // Selectables without a Graphic get an Image, which gives them a drawn area; alpha 0 keeps it
    // invisible. The test for an existing Graphic also keeps a second pass from adding another
    // Image.
    if (const KonfigurujJoysticky* joysticky = KonfigurujJoysticky::instance.Get()) {
        for (const pf::Ref<pf::Selectable>& s : joysticky->schovaneSelectable) {
            if (s && !s->GetComponent<pf::Graphic>()) {
                s->GetGameObject().AddComponent<pf::Image>().color = pf::Color{1.f, 1.f, 1.f, 0.f};
            }
        }
    }
    // Refused before the flat camera is switched off or a rig is created, so Deaktivace has
    // nothing of this method's camera work to undo.
    if (PlatformyManager::MamTV()) {
        pf::Log("VR: Nemuze byt aktivovano na TV!");
        Deaktivace();
        return;
    }
    if (!sledovani.objekt && sledovani.tag != "<off>") {
        if (pf::GameObject* cil = pf::FindWithTag(sledovani.tag)) {
            sledovani.objekt = &cil->GetTransform();
        }
    }
    // The flat camera goes off before the rig appears, so the two do not render side by side.
    // Deaktivace switches it on again.
    if (pf::GameObject* k = kamera.Get()) {
        k->SetActive(false);
    }
    // Has to come before the parenting, the gyro object and the canvas placement below, which use
    // the rig or the VR_Kamera that may arrive with it.
    InstancujObjekty();
    // With parenting the rig moves along with its parent, so OnLateUpdate skips its own copying
    // when sledovani.parent is set.
    if (sledovani.parent && instanceKamera && sledovani.objekt) {
        instanceKamera->GetTransform().SetParent(sledovani.objekt.Get(), false);
    }
    if (VR_System::vr == VR_System::VR::GoogleVRTlacitkove ||
        VR_System::vr == VR_System::VR::OrvinVRTlacitkove) {
        // The viewer's button clicks through the gaze pointer; taps and keys must not click as well.
        pf::EventSystem* udalosti =
            eventSystem ? eventSystem->GetComponent<pf::EventSystem>() : pf::EventSystem::Current();
        if (udalosti) {
            udalosti->RemoveInputModule();
        }
    }
    // The scene's own steering is preferred and the singleton is the fallback. Without steering or
    // without a VR camera the gyro object is left as it is.
    VR_Ovladani* ovladani = VROvladani ? VROvladani.Get() : VR_Ovladani::instance.Get();
    if (VR_Kamera* vrKamera = VR_Kamera::instance.Get(); ovladani && vrKamera) {
        ovladani->SetGyroObjekt(&vrKamera->KameraTransform());
    }
    NastavVRGuiIndex(indexDefaultniGuiPozice);
    pf::Screen::neverSleep = true;
    StartRoutine(VRSettingsNastaveni(true));
    // Runs after NastavVRGuiIndex because it copies the placement the menu has just received.
    DialogyDoCanvasu();
    init = true;
}

// Does nothing unless both canvases exist. Scale has to be copied along with size: a menu 600 wide
// at scale 0.003 spans 1.8 world units, whereas the same size at scale 1 would span 600.
void VR_Nastaveni::DialogyDoCanvasu() const {
    const pf::Canvas* menu = canvas.Get();
    DialogManager* dialogy = DialogManager::instance.Get();
    pf::Canvas* okna = dialogy ? dialogy->canvas.Get() : nullptr;
    if (!menu || !okna) {
        return;
    }
    okna->SetRenderMode(menu->RenderMode());
    okna->worldCamera = menu->worldCamera;
    const pf::RectTransform* zdroj = menu->GetComponent<pf::RectTransform>();
    if (pf::RectTransform* cil = okna->GetComponent<pf::RectTransform>(); zdroj && cil) {
        cil->SetAnchoredPosition3D(zdroj->AnchoredPosition3D());
        cil->SetSizeDelta(zdroj->SizeDelta());
    }
    okna->GetTransform().SetLocalScale(menu->GetTransform().LocalScale());
}

// The flat counterpart of DialogyDoCanvasu. The dialog canvas can still hold the world-space
// placement from an earlier VR scene, so position, size and scale are reset as well as the render
// mode.
void VR_Nastaveni::DialogyNaObrazovku() {
    DialogManager* dialogy = DialogManager::instance.Get();
    pf::Canvas* okna = dialogy ? dialogy->canvas.Get() : nullptr;
    if (!okna) {
        return;
    }
    okna->SetRenderMode(pf::CanvasRenderMode::ScreenSpaceOverlay);
    if (pf::RectTransform* cil = okna->GetComponent<pf::RectTransform>()) {
        cil->SetAnchoredPosition3D(pf::Vector3::Zero);
        cil->SetSizeDelta(pf::Vector2{});
    }
    okna->GetTransform().SetLocalScale(pf::Vector3::One);
}

// Also the fallback from Aktivace on a TV, so it must work whether or not any VR set-up has been
// done. Clearing init first stops the colour copying and rig following.
void VR_Nastaveni::Deaktivace() {
    init = false;
    if (pf::GameObject* k = kamera.Get(); k && !k->ActiveSelf()) {
        k->SetActive(true);
    }
    pf::Screen::neverSleep = false;
    for (VR_DontDestroy* objekt : pf::FindObjectsOfType<VR_DontDestroy>()) {
        objekt->Deaktivuj();
    }
    StartRoutine(VRSettingsNastaveni(false));
    DialogyNaObrazovku();
}

// The first match wins, and an entry with an empty typVR matches any mode, so such an entry
// belongs at the end. With the lists {PicoVR}, {}, {OculusGo} and the mode OculusGo the result is
// 1, and the third entry is not reached. The fallback 0 is a valid index just when VRKomponenty is
// not empty, which the caller has to check.
int VR_Nastaveni::VratIndexAktivniVR() const {
    for (size_t i = 0; i < VRKomponenty.size(); ++i) {
        const std::vector<VR_System::VR>& typy = VRKomponenty[i].typVR;
        if (typy.empty() || std::find(typy.begin(), typy.end(), VR_System::vr) != typy.end()) {
            return static_cast<int>(i);
        }
    }
    pf::Log("<color=red>VR Nastaveni: Hledany typ nebyl nalezen! </color> [ " + pf::EnumName(VR_System::vr) +
            " ]");
    return 0;
}

// Creates the extra objects and then the rig of the entry chosen for the current mode. Objects
// already present under the template's name are reused, so repeated activation does not duplicate
// them.
void VR_Nastaveni::InstancujObjekty() {
    // Needed before the lookup: VratIndexAktivniVR returns 0 for an empty list too, and indexing
    // with it would read past the end.
    if (VRKomponenty.empty()) {
        pf::Log("VR Nastaveni: VRKomponenty je prazdne, zadny kamerovy system nevytvarim");
        return;
    }
    const VRKomponentyTyp& vyber = VRKomponenty[static_cast<size_t>(VratIndexAktivniVR())];
    for (const pf::TemplateRef& sablona : vyber.ostatni) {
        if (sablona && !ExistujeJakoSablona(sablona)) {
            pf::Instantiate(sablona);
        }
    }
    if (!vyber.kameraSystem) {
        pf::Log("VR Nastaveni: VRKomponenty[" + std::to_string(VratIndexAktivniVR()) +
                "].kameraSystem chybi");
        return;
    }
    // A rig that already exists is adopted where it stands; VRTransformace applies to a newly
    // created one.
    if (pf::GameObject* existujici = NajdiJakoSablona(vyber.kameraSystem)) {
        instanceKamera = existujici;
        return;
    }
    pf::GameObject* rig = pf::Instantiate(vyber.kameraSystem);
    instanceKamera = rig;
    if (!rig || !VRTransformace.aktivni) {
        return;
    }
    // An empty tag means no search here, unlike the "<off>" used by kamera and sledovani. A tag
    // that finds something replaces the assigned objekt; one that finds nothing leaves it in
    // place.
    if (!VRTransformace.tag.empty()) {
        if (pf::GameObject* cil = pf::FindWithTag(VRTransformace.tag)) {
            VRTransformace.objekt = &cil->GetTransform();
        }
    }
    // The object's position overwrites the stored pozice, which therefore counts just when there
    // is no object.
    if (const pf::Transform* cil = VRTransformace.objekt.Get()) {
        VRTransformace.pozice = cil->Position();
    }
    rig->GetTransform().SetPosition(VRTransformace.pozice);
}

// Compares names in list order, so the first of two equal names is used. An unknown name leaves
// the canvas as it is, without a log entry.
void VR_Nastaveni::NastavVRGui(const std::string& nazevPozice) {
    if (!VR_System::MamVR()) {
        return;
    }
    if (GUITransformace.empty()) {
        pf::Log("<color=red>Neni nastavena zadna GUI Transformace</color>");
        return;
    }
    for (size_t i = 0; i < GUITransformace.size(); ++i) {
        if (GUITransformace[i].nazevGUIPozice == nazevPozice) {
            NastavVRGuiIndex(static_cast<int>(i));
            return;
        }
    }
}

// Does not test for VR itself, unlike NastavVRGui, and switches the canvas to world space whenever
// there is one.
void VR_Nastaveni::NastavVRGuiIndex(int index) {
    pf::Canvas* c = canvas.Get();
    if (!c) {
        return;
    }
    // With no placements the canvas still becomes a world-space one with the VR camera for events,
    // but keeps its present parent and transform.
    if (GUITransformace.empty()) {
        c->SetRenderMode(pf::CanvasRenderMode::WorldSpace);
        c->worldCamera = VRKamera();
        return;
    }
    // The negative test comes first because a negative int cast to size_t becomes a huge number.
    // With 2 placements, index 3 or -1 ends up as 0.
    if (index < 0 || static_cast<size_t>(index) >= GUITransformace.size()) {
        pf::Log("VR Nastaveni: GUI pozice " + std::to_string(index) + " neexistuje (" +
                std::to_string(GUITransformace.size()) + " pozic), pouzivam 0");
        index = 0;
    }
    NastavCanvas(*c, static_cast<size_t>(index));
}

// Expects a valid index; NastavVRGuiIndex checks it. The parent is set before the transform
// because the position, rotation and scale written below are relative to it.
void VR_Nastaveni::NastavCanvas(pf::Canvas& c, size_t index) {
    const GUITransformaceTyp& t = GUITransformace[index];
    c.SetRenderMode(pf::CanvasRenderMode::WorldSpace);
    c.worldCamera = VRKamera();
    // A follow routine from the previous placement would otherwise keep moving the canvas towards
    // its old target.
    StopRoutine(sledovaniCanvasu);

    pf::Transform& tr = c.GetTransform();
    const VR_Kamera* vrKamera = VR_Kamera::instance.Get();
    // The flags are tried in this order and the first that applies wins. A missing rig puts the
    // canvas at the root, a missing VR_Kamera lets the gyro flag fall through to parent, and with
    // nothing set the canvas keeps its current parent.
    if (t.parentJeRoot) {
        tr.SetParent(nullptr);
    } else if (t.parentJeVRKamera) {
        tr.SetParent(instanceKamera ? &instanceKamera->GetTransform() : nullptr);
    } else if (t.parentJeGyroObjekt && vrKamera) {
        tr.SetParent(&VR_Kamera::instance->KameraTransform());
    } else if (t.parent) {
        tr.SetParent(t.parent.Get());
    }
    // Without transformace the placement changes just the parent, and size, position, rotation and
    // scale stay.
    if (!t.transformace) {
        return;
    }
    pf::RectTransform* rect = c.GetComponent<pf::RectTransform>();
    if (rect) {
        rect->SetSizeDelta(t.widthHeight);
    }
    const pf::Vector3 rig = instanceKamera ? instanceKamera->GetTransform().Position() : pf::Vector3::Zero;
    const auto umisti = [&](const pf::Vector3& p) {
        if (rect) {
            rect->SetAnchoredPosition3D(p);
        } else {
            tr.SetLocalPosition(p);
        }
    };
    // Three cases: a fixed position, continuous following, or one placement relative to the rig.
    // For the last, a rig at (1, 0, 2) and a position of (0, 3.15, -3) give (1, 3.15, -1).
    if (!t.pozicePodleKamery) {
        umisti(t.position);
    } else if (t.pozicePodleKameryRychlost > kRychlostJenJednou) {
        sledovaniCanvasu = StartRoutine(PozicePodleKamery(index));
    } else {
        umisti(rig + t.position);
    }
    tr.SetLocalEulerAngles(t.rotation);
    tr.SetLocalScale(pf::Vector3::One * t.scale);
}

// Puts the canvas at its target at once and then eases it after the rig frame by frame until
// either of them is gone. NastavCanvas stops it when another placement is applied.
pf::Routine VR_Nastaveni::PozicePodleKamery(size_t index) {
    pf::RectTransform* rect = canvas ? canvas->GetComponent<pf::RectTransform>() : nullptr;
    if (!rect || !instanceKamera) {
        co_return;
    }
    // Held as a reference rather than the raw pointer, because the canvas may be destroyed while
    // the routine is suspended.
    const pf::Ref<pf::RectTransform> cil = rect;
    rect->SetAnchoredPosition3D(instanceKamera->GetTransform().Position() + GUITransformace[index].position);
    while (cil && instanceKamera) {
        co_await pf::NextFrame{};
        // Everything is tested again after the wait, since objects and the list may have changed
        // in the meantime. The entry is also fetched afresh each frame, so edits to its position
        // or rate take effect while following.
        if (!cil || !instanceKamera || index >= GUITransformace.size()) {
            co_return;
        }
        const GUITransformaceTyp& t = GUITransformace[index];
        const pf::Vector3 k = instanceKamera->GetTransform().Position() + t.position;
        // Covers a share of the remaining distance per frame: at rate 3 and a frame of 0.02 s that
        // is 6 %, so the canvas slows as it gets close. Unscaled time keeps it moving while game
        // time is stopped.
        cil->SetAnchoredPosition3D(pf::Vector3::Lerp(
            cil->AnchoredPosition3D(), k, pf::Time::UnscaledDeltaTime() * t.pozicePodleKameryRychlost));
    }
}

// Finishes the switch over several frames. The branch follows VR_System::vr, while stav is merely
// passed on to OmezOrientaci at the end. A branch has to leave by break, because an early
// co_return would skip ObrazovkaZapni and leave the screen black.
pf::Routine VR_Nastaveni::VRSettingsNastaveni(bool stav) {
    pf::Camera* vrKamera = VRKamera();
    // One non-zero component is enough for both planes to be written, so near and far have to be
    // set together.
    if (vrKamera && (clippingPlanes.x != 0.f || clippingPlanes.y != 0.f)) {
        vrKamera->nearClipPlane = clippingPlanes.x;
        vrKamera->farClipPlane = clippingPlanes.y;
    }
    const bool editor = pf::Device().isEditor;
    using VR = VR_System::VR;
    switch (VR_System::vr) {
        case VR::Vypnuto:
            if (pf::XR::Enabled() && !editor) {
                pf::XR::LoadDevice("None");
                // The device change needs a frame to take effect before XR is disabled.
                co_await pf::NextFrame{};
                pf::XR::SetEnabled(false);
                // Cameras can keep the aspect ratio of the headset view, so it is reset once XR is
                // off.
                for (pf::Camera* c : pf::Camera::AllCameras()) {
                    c->ResetAspect();
                }
            }
            break;
        case VR::GoogleVRTlacitkove:
        case VR::GoogleVRBezTlacitek: {
            co_await pf::NextFrame{};
            const pf::RoutineHandle kontrola = StartRoutine(OvereniPodpory("cardboard", "GOOGLE VR"));
            // Waits for the whole check, including the time it allows for a device to appear, so
            // the screen stays covered meanwhile.
            co_await kontrola;
            if (!recenterProbehl) {
                pf::XR::Recentre();
                recenterProbehl = true;
            }
            break;
        }
        case VR::OrvinVRTlacitkove:
        case VR::OrvinVRBezTlacitek: {
            // This mode renders through two eye cameras of its own, so the XR device and the
            // central camera are switched off and the eye objects switched on. The central
            // camera's transform remains in use as the head direction in OrvinVRRecenter.
            if (pf::XR::Enabled()) {
                pf::XR::SetEnabled(false);
            }
            if (vrKamera) {
                vrKamera->SetEnabled(false);
                if (pf::FlareLayer* flare = vrKamera->GetComponent<pf::FlareLayer>()) {
                    flare->SetEnabled(false);
                }
            }
            if (VR_Kamera* k = VR_Kamera::instance.Get()) {
                for (pf::Camera* oko : {k->orvinVR.leveOko.Get(), k->orvinVR.praveOko.Get()}) {
                    if (oko) {
                        oko->GetGameObject().SetActive(true);
                    }
                }
            }
            if (!recenterProbehl) {
                // Lets a few frames pass so that the head has an orientation to measure. The
                // second recentring a frame later takes out whatever angle is left after the
                // first.
                for (int i = 0; i < 5; ++i) {
                    co_await pf::EndOfFrame{};
                }
                OrvinVRRecenter();
                co_await pf::EndOfFrame{};
                OrvinVRRecenter();
                recenterProbehl = true;
            }
            break;
        }
        case VR::DaydreamVR: {
            co_await pf::NextFrame{};
            const pf::RoutineHandle kontrola = StartRoutine(OvereniPodpory("daydream", "DAYDREAM VR"));
            co_await kontrola;
            recenterProbehl = true;
            if (pf::EventSystem* es = pf::EventSystem::Current()) {
                // A larger threshold lets small pointer movements during a press still count as a
                // click instead of starting a drag.
                es->dragThreshold = kPrahTazeniVR;
            }
            break;
        }
        case VR::OculusRift:
        case VR::OculusGo:
            co_await pf::NextFrame{};
            if (!recenterProbehl) {
                if (!editor) {
                    pf::Headset::Recentre();
                }
                recenterProbehl = true;
            }
            if (pf::EventSystem* es = pf::EventSystem::Current()) {
                es->dragThreshold = kPrahTazeniVR;
            }
            break;
        case VR::PicoVR:
            co_await pf::NextFrame{};
            recenterProbehl = true;
            if (pf::EventSystem* es = pf::EventSystem::Current()) {
                es->dragThreshold = kPrahTazeniVR;
            }
            break;
        default:
            break;
    }
    ObrazovkaZapni();
    // The orientation limit is applied after the first uncovered frame has been drawn.
    co_await pf::EndOfFrame{};
    if (VR_System* system = VR_System::instance.Get()) {
        system->OmezOrientaci(stav);
    }
}

// Turns the gyro offset so that the direction the head faces now becomes straight ahead. Just the
// yaw is corrected: the forward vector is flattened first, so looking up or down does not tilt the
// scene. With an offset of 10 degrees and a measured angle of 30, the new offset is -20; if the
// head turns with the offset, a second call measures about 0 and changes nothing.
void VR_Nastaveni::OrvinVRRecenter() {
    const VR_Kamera* k = VR_Kamera::instance.Get();
    pf::Transform* offset = k ? k->orvinVR.gyroOffset.Get() : nullptr;
    const pf::Camera* hlava = k ? k->kamera.Get() : nullptr;
    if (!offset || !hlava) {
        return;
    }
    pf::Vector3 smer = hlava->GetTransform().Forward();
    smer.y = 0.f;
    const float uhel = pf::Vector3::SignedAngle(pf::Vector3::Forward, smer, pf::Vector3::Up);
    pf::Vector3 e = offset->LocalEulerAngles();
    e.y -= uhel;
    offset->SetLocalEulerAngles(e);
}

// The strings are taken by value because the routine outlives the call that started it, and
// references to the caller's temporaries would dangle. In the editor the check ends at once and
// nothing is switched.
pf::Routine VR_Nastaveni::OvereniPodpory(std::string vrTyp, std::string vrJmeno) {
    if (pf::Device().isEditor) {
        co_return;
    }
    if (!pf::XR::Enabled() &&
        pf::ToUpperInvariant(pf::XR::LoadedDeviceName()) != pf::ToUpperInvariant(vrTyp)) {
        pf::XR::LoadDevice(vrTyp);
        co_await pf::NextFrame{};
        pf::XR::SetEnabled(true);
    }
    const double konec = pf::Time::RealTime() + kCekaniNaZarizeni;
    while (!pf::XR::DevicePresent() && pf::Time::RealTime() < konec) {
        co_await pf::EndOfFrame{};
    }
    // The loop ends on a found device or on the time limit, so the device is tested once more to
    // tell the two apart.
    if (pf::XR::DevicePresent()) {
        co_return;
    }
    pf::Log("VR Nastaveni: " + vrJmeno + " nema zarizeni, prepinam na rezim bez VR");
    // The mode must change before the scene loads, because the new instance's OnStart chooses its
    // form from VR_System. The message waits in a static string, since this object goes away with
    // the scene.
    VR_System::vr = VR_System::VR::Vypnuto;
    pf::Prefs().DeleteKey("VRSystem");
    odlozenyDialog = GUILokalizaceManager::LokalizaceNeniPodporovanVRMode(vrJmeno);
    pf::SceneManager::LoadScene(pf::SceneManager::ActiveSceneName());
}

// Copies the colour every frame, so changes made to the flat camera while the scene runs reach the
// VR view too.
void VR_Nastaveni::OnUpdate() {
    if (!init || !aktualizujBarvyKamery || !kameraKomponenta) {
        return;
    }
    const pf::Color barva = kameraKomponenta->backgroundColor;
    // In this mode the central camera is disabled, so the eye cameras receive the colour instead.
    if (VR_System::MamOrvinVR()) {
        if (const VR_Kamera* k = VR_Kamera::instance.Get()) {
            for (pf::Camera* oko : {k->orvinVR.praveOko.Get(), k->orvinVR.leveOko.Get()}) {
                if (oko) {
                    oko->backgroundColor = barva;
                }
            }
        }
    } else if (pf::Camera* vrKamera = VRKamera()) {
        vrKamera->backgroundColor = barva;
    }
    // Not an else branch: PicoVR sets the central camera above and both eyes here.
    if (VR_System::MamPicoVR()) {
        if (const VR_Kamera* k = VR_Kamera::instance.Get()) {
            for (pf::Camera* oko : {k->picoVR.leftEye.Get(), k->picoVR.rightEye.Get()}) {
                if (oko) {
                    oko->backgroundColor = barva;
                }
            }
        }
    }
}

// Runs after the regular updates, so the rig takes the position its target reached in this frame
// rather than the previous one.
void VR_Nastaveni::OnLateUpdate() {
    if (!init || sledovani.parent || !instanceKamera || !sledovani.objekt) {
        return;
    }
    pf::Transform& rig = instanceKamera->GetTransform();
    if (sledovani.pozice) {
        rig.SetPosition(sledovani.objekt->Position());
    }
    if (sledovani.rotace) {
        rig.SetRotation(sledovani.objekt->Rotation());
    }
}

}  // namespace pondhop
