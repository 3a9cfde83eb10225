/*
 * Switches a scene between its flat camera and the AR rig, and passes tracking changes on to the
 * notices and the point cloud. OnCreate picks the platform, and OnStart brings up that platform's
 * objects, caches the rig's camera and offset, and starts the placement. From then on OnUpdate
 * feeds the tracking state into SetTrackuji, which acts only on a change. AR_Meritko and
 * AR_PointCloud read the cached rig through the accessors and must cope with null.
 */
#include "vr/ar_nastaveni.h"

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/services/ar.h"
#include "vr/ar_meritko.h"
#include "vr/ar_point_cloud.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
void Zobraz(const pf::Ref<pf::GameObject>& objekt, bool stav) {
    if (pf::GameObject* o = objekt.Get()) {
        o->SetActive(stav);
    }
}
// Empty entries are skipped by the single-object overload.
void Zobraz(const std::vector<pf::Ref<pf::GameObject>>& objekty, bool stav) {
    for (const pf::Ref<pf::GameObject>& o : objekty) {
        Zobraz(o, stav);
    }
}
}  // namespace

void AR_Nastaveni::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("vynutAR", &Nastaveni::vynutAR);
}

void AR_Nastaveni::KomponentyARCore::Reflect(pf::Fields<KomponentyARCore>& f) {
    f.Add("ARCoreDevice", &KomponentyARCore::ARCoreDevice).Add("ostatni", &KomponentyARCore::ostatni);
}

void AR_Nastaveni::KomponentyARKit::Reflect(pf::Fields<KomponentyARKit>& f) {
    f.Add("CameraParent", &KomponentyARKit::CameraParent)
        .Add("ostatni", &KomponentyARKit::ostatni)
        .Add("svetlo", &KomponentyARKit::svetlo);
}

void AR_Nastaveni::Komponenty::Reflect(pf::Fields<Komponenty>& f) {
    f.Add("ARCore", &Komponenty::ARCore).Add("ARKit", &Komponenty::ARKit);
}

void AR_Nastaveni::Kamera::Reflect(pf::Fields<Kamera>& f) {
    f.Add("objekt", &Kamera::objekt).Add("tag", &Kamera::tag);
}

void AR_Nastaveni::UINastaveni::Reflect(pf::Fields<UINastaveni>& f) {
    f.Add("hledamTracky", &UINastaveni::hledamTracky).Add("hledamSchovej", &UINastaveni::hledamSchovej);
}

void AR_Nastaveni::Reflect(pf::Fields<AR_Nastaveni>& f) {
    f.Add("nastaveni", &AR_Nastaveni::nastaveni)
        .Add("komponenty", &AR_Nastaveni::komponenty)
        .Add("kamera", &AR_Nastaveni::kamera)
        .Add("UI", &AR_Nastaveni::UI);
}

// `artyp` is static and AR_PointCloud reads it without an instance, so it is set here, ahead of
// OnStart. Any platform other than iPhone counts as ARCore.
void AR_Nastaveni::OnCreate() {
    ClaimInstance(this);
    artyp = pf::Device().platform == pf::RuntimePlatform::IPhone ? ARTyp::ARKit : ARTyp::ARCore;
}

// Showing one platform's objects also hides the other's; false hides both sets.
void AR_Nastaveni::ZobrazObjektyPlatformy(bool stav) {
    const bool arKit = artyp == ARTyp::ARKit;
    Zobraz(komponenty.ARCore.ARCoreDevice, stav && !arKit);
    Zobraz(komponenty.ARCore.ostatni, stav && !arKit);
    Zobraz(komponenty.ARKit.CameraParent, stav && arKit);
    Zobraz(komponenty.ARKit.ostatni, stav && arKit);
    Zobraz(komponenty.ARKit.svetlo, stav && arKit);
}

void AR_Nastaveni::OnStart() {
    arAktivni = VR_System::MamAR() || nastaveni.vynutAR;
    // Looked up before the rig comes up: its camera may carry the same tag.
    pf::GameObject* flat = kamera.objekt ? kamera.objekt.Get() : pf::FindWithTag(kamera.tag);
    ZobrazObjektyPlatformy(arAktivni);
    // Without AR the flat camera stays on, the cached rig references stay null and no placement
    // starts.
    if (!arAktivni) {
        return;
    }
    pf::GameObject* rig =
        artyp == ARTyp::ARKit ? komponenty.ARKit.CameraParent.Get() : komponenty.ARCore.ARCoreDevice.Get();
    if (rig) {
        arKamera = rig->GetComponentInChildren<pf::Camera>();
        arOffsetTr = rig->GetTransform().Parent() ? rig->GetTransform().Parent() : &rig->GetTransform();
    }
    if (pf::Camera* k = arKamera.Get()) {
        arKameraTr = &k->GetTransform();
    } else {
        pf::Log("<color=red>AR Nastaveni: AR rig bez kamery</color>");
    }
    if (flat) {
        flat->SetActive(false);
    }
    // `trackNastaven` is still empty, so this first false counts as a change and brings up the
    // searching notice.
    SetTrackuji(false);
    StartRoutine(InitMeritka());
}

pf::Routine AR_Nastaveni::InitMeritka() {
    co_await pf::EndOfFrame{};
    // Looked up after the wait; a scene without an AR_Meritko simply gets no placement.
    if (AR_Meritko* meritko = AR_Meritko::instance.Get()) {
        meritko->Init();
    }
}

void AR_Nastaveni::OnUpdate() {
    if (arAktivni) {
        SetTrackuji(pf::ArSession::Tracking());
    }
}

void AR_Nastaveni::SetTrackuji(bool stav) {
    if (trackNastaven == stav) {
        return;
    }
    Zobraz(UI.hledamTracky, !stav);
    Zobraz(UI.hledamSchovej, stav);
    trackuji = stav;
    trackNastaven = stav;
    // Cancels a hide that is still waiting. With a delay of 2 s and tracking lost after 1 s, the
    // cloud would otherwise vanish in the middle of the new search.
    StopRoutine(schovani);
    AR_PointCloud* pc = AR_PointCloud::instance.Get();
    using PC = AR_PointCloud::PCZobrazeni;
    if (stav) {
        if (pc && pc->trackovani.schovej != PC::Vypnuto) {
            // Unless `schovej` is Prioritni this is a plain hide, which the cloud ignores while
            // the priority show from AR_Meritko::Init holds.
            schovani = StartRoutine(
                SchovejPointCloudCekej(pc->trackovani.casSchovani, pc->trackovani.schovej == PC::Prioritni));
        }
        pf::Log("AR: Nasel jsem tracky");
    } else {
        // Vypnuto leaves the cloud as it is, Prioritni shows it with priority, and other settings
        // show it plainly.
        if (pc && pc->trackovani.zobraz != PC::Vypnuto) {
            pc->ZobrazPointCloud(pc->trackovani.zobraz == PC::Prioritni);
        }
        pf::Log("AR: Hledam tracky ...");
    }
}

pf::Routine AR_Nastaveni::SchovejPointCloudCekej(float cas, bool prioritni) {
    co_await pf::WaitRealSeconds{cas};
    // Fetched after the wait, since the cloud may be gone by then.
    if (AR_PointCloud* pc = AR_PointCloud::instance.Get()) {
        pc->SchovejPointCloud(prioritni);
    }
}

}  // namespace pondhop
