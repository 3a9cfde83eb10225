/*
 * Shows and hides the AR surface visuals together with the AR camera's culling mask. Show and hide
 * requests carry a priority flag: after a priority show, only a priority hide takes effect. An
 * accepted request switches the platform's objects at once and leaves the mask to a routine,
 * because the AR camera may not exist yet.
 */
#include "vr/ar_point_cloud.h"

#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "vr/ar_nastaveni.h"

namespace pondhop {

void AR_PointCloud::Trackovani::Reflect(pf::Fields<Trackovani>& f) {
    f.Add("zobraz", &Trackovani::zobraz)
        .Add("schovej", &Trackovani::schovej)
        .Add("casSchovani", &Trackovani::casSchovani);
}

void AR_PointCloud::ARCore::Reflect(pf::Fields<ARCore>& f) {
    f.Add("pointCloud", &ARCore::pointCloud).Add("trackedPlaneVizualizer", &ARCore::trackedPlaneVizualizer);
}

void AR_PointCloud::ARKit::Reflect(pf::Fields<ARKit>& f) {
    f.Add("trackedPlaneTag", &ARKit::trackedPlaneTag).Add("debugPlane", &ARKit::debugPlane);
}

// The registered names differ from the members: `arCore` goes under "ARCore" and `arKit` under
// "ARKit".
void AR_PointCloud::Komponenty::Reflect(pf::Fields<Komponenty>& f) {
    f.Add("ARCore", &Komponenty::arCore).Add("ARKit", &Komponenty::arKit);
}

void AR_PointCloud::Reflect(pf::Fields<AR_PointCloud>& f) {
    f.Add("aktivni", &AR_PointCloud::aktivni)
        .Add("trackovani", &AR_PointCloud::trackovani)
        .Add("maskaZobrazeniPC", &AR_PointCloud::maskaZobrazeniPC)
        .Add("komponenty", &AR_PointCloud::komponenty);
}

void AR_PointCloud::Bind(pf::Methods<AR_PointCloud>& m) {
    m.Add("ZobrazPointCloud", &AR_PointCloud::ZobrazPointCloud)
        .Add("SchovejPointCloud", &AR_PointCloud::SchovejPointCloud);
}

void AR_PointCloud::ZobrazPointCloud(bool prioritni) {
    // Noted before the early return, so a priority request made while the cloud is already showing
    // still protects it from plain hides.
    if (prioritni) {
        prioritniAktivni = true;
    }
    if (!aktivni || zobrazeno) {
        return;
    }
    zobrazeno = true;
    NastavObjekty(true);
    // An earlier mask routine may still be waiting for the camera; left running, it could set its
    // outdated mask after this one.
    StopRoutine(maskaRutina);
    maskaRutina = StartRoutine(NastavMasku(maskaZobrazeniPC));
    pf::Log(prioritni ? "PointCloud: Zobrazuji prioritne" : "PointCloud: Zobrazuji");
}

void AR_PointCloud::SchovejPointCloud(bool prioritni) {
    if (!prioritni && prioritniAktivni) {
        return;
    }
    // The priority is released even if the cloud is switched off or already hidden, so later plain
    // hides work again.
    if (prioritni) {
        prioritniAktivni = false;
    }
    if (!aktivni || !zobrazeno) {
        return;
    }
    zobrazeno = false;
    NastavObjekty(false);
    StopRoutine(maskaRutina);
    maskaRutina = StartRoutine(NastavMasku(pf::LayerMask::Everything()));
    pf::Log(prioritni ? "PointCloud: Schovavam prioritne" : "PointCloud: Schovavam");
}

// On ARKit only the first child of each object is switched, and the object itself stays as it is.
// Planes are looked up by tag on each call, so one that appears later is not touched until the
// next call. Elsewhere the two ARCore objects are switched directly.
void AR_PointCloud::NastavObjekty(bool stav) {
    if (AR_Nastaveni::artyp == AR_Nastaveni::ARTyp::ARKit) {
        const auto prvniDite = [stav](pf::GameObject* objekt) {
            if (objekt && objekt->GetTransform().ChildCount() > 0) {
                objekt->GetTransform().Child(0)->GetGameObject().SetActive(stav);
            }
        };
        prvniDite(komponenty.arKit.debugPlane.Get());
        for (pf::GameObject* plocha : pf::FindGameObjectsWithTag(komponenty.arKit.trackedPlaneTag)) {
            prvniDite(plocha);
        }
        return;
    }
    for (const pf::Ref<pf::GameObject>* objekt :
         {&komponenty.arCore.pointCloud, &komponenty.arCore.trackedPlaneVizualizer}) {
        if (pf::GameObject* o = objekt->Get()) {
            o->SetActive(stav);
        }
    }
}

// Waits frame by frame until AR_Nastaveni has a camera, then sets the mask once. Where no AR
// camera comes up, it goes on waiting until a newer request replaces it.
pf::Routine AR_PointCloud::NastavMasku(pf::LayerMask maska) {
    while (!AR_Nastaveni::instance || !AR_Nastaveni::instance->ARKamera()) {
        co_await pf::NextFrame{};
    }
    AR_Nastaveni::instance->ARKamera()->cullingMask = maska;
}

}  // namespace pondhop
