#pragma once
// The visualisation of detected feature points and surfaces while the player
// searches for a surface in AR. A priority show is removed only by a
// priority hide. While shown, the AR camera draws `maskaZobrazeniPC`; hidden,
// it draws every layer. One per AR scene.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class AR_PointCloud : public pf::Component, public pf::Singleton<AR_PointCloud> {
public:
    enum class PCZobrazeni : int32_t { Vypnuto = 0, Normalni = 1, Prioritni = 2 };

    struct Trackovani {
        PCZobrazeni zobraz = PCZobrazeni::Normalni;   // how to show while searching
        PCZobrazeni schovej = PCZobrazeni::Normalni;  // how to hide once tracking
        float casSchovani = 2.f;                      // s of real time before hiding
        static void Reflect(pf::Fields<Trackovani>& f);
    };
    struct ARCore {
        pf::Ref<pf::GameObject> pointCloud;
        pf::Ref<pf::GameObject> trackedPlaneVizualizer;
        static void Reflect(pf::Fields<ARCore>& f);
    };
    struct ARKit {
        std::string trackedPlaneTag = "ARKitPlane";
        pf::Ref<pf::GameObject> debugPlane;  // the debug plane template object
        static void Reflect(pf::Fields<ARKit>& f);
    };
    struct Komponenty {
        ARCore arCore;
        ARKit arKit;
        static void Reflect(pf::Fields<Komponenty>& f);
    };

    bool aktivni = true;  // the visualisation may be shown
    Trackovani trackovani;
    pf::LayerMask maskaZobrazeniPC = pf::LayerMask::Everything();
    Komponenty komponenty;
    bool zobrazeno = false;
    bool prioritniAktivni = false;

    void ZobrazPointCloud(bool prioritni);
    void SchovejPointCloud(bool prioritni);

    void OnCreate() override { ClaimInstance(this); }
    static void Reflect(pf::Fields<AR_PointCloud>& f);
    static void Bind(pf::Methods<AR_PointCloud>& m);

private:
    void NastavObjekty(bool stav);
    // Sets the AR camera's drawn layers once it exists.
    pf::Routine NastavMasku(pf::LayerMask maska);
    pf::RoutineHandle maskaRutina;
};

inline constexpr pf::EnumEntry<AR_PointCloud::PCZobrazeni> kPCZobrazeniNames[] = {
    {"Vypnuto", AR_PointCloud::PCZobrazeni::Vypnuto},
    {"Normalni", AR_PointCloud::PCZobrazeni::Normalni},
    {"Prioritni", AR_PointCloud::PCZobrazeni::Prioritni}};
constexpr std::span<const pf::EnumEntry<AR_PointCloud::PCZobrazeni>> EnumNames(AR_PointCloud::PCZobrazeni) {
    return kPCZobrazeniNames;
}

}  // namespace pondhop
