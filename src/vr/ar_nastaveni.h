#pragma once
// The AR set-up of a scene shown on a real surface: with AR on (or forced
// here) the platform's AR rig replaces the flat camera, the searching notice
// shows until the tracking layer finds a surface, and the placement starts
// once the first frame has ended. The tracking state follows the AR layer
// (pf::ArSession) every frame. One per AR scene.
//
// The rig: `ARCoreDevice` (or ARKit's `CameraParent`) holds the AR camera
// below it; the AR offset object is the rig's parent (the rig itself when it
// has none) and placing, scaling and turning the level moves that object.

#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/camera.h"

namespace pondhop {

class AR_Nastaveni : public pf::Component, public pf::Singleton<AR_Nastaveni> {
public:
    enum class ARTyp : int32_t { ARCore = 0, ARKit = 1 };

    struct Nastaveni {
        bool vynutAR = false;  // AR in this scene whatever the mode
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    struct KomponentyARCore {
        pf::Ref<pf::GameObject> ARCoreDevice;
        std::vector<pf::Ref<pf::GameObject>> ostatni;
        static void Reflect(pf::Fields<KomponentyARCore>& f);
    };
    struct KomponentyARKit {
        pf::Ref<pf::GameObject> CameraParent;
        std::vector<pf::Ref<pf::GameObject>> ostatni;
        std::vector<pf::Ref<pf::GameObject>> svetlo;
        static void Reflect(pf::Fields<KomponentyARKit>& f);
    };
    struct Komponenty {
        KomponentyARCore ARCore;
        KomponentyARKit ARKit;
        static void Reflect(pf::Fields<Komponenty>& f);
    };
    struct Kamera {
        pf::Ref<pf::GameObject> objekt;  // the flat camera; empty: found by `tag`
        std::string tag = "MainCamera";
        static void Reflect(pf::Fields<Kamera>& f);
    };
    struct UINastaveni {
        pf::Ref<pf::GameObject> hledamTracky;                // shown while searching
        std::vector<pf::Ref<pf::GameObject>> hledamSchovej;  // hidden while searching
        static void Reflect(pf::Fields<UINastaveni>& f);
    };

    // The AR platform in use: ARKit on iOS, ARCore elsewhere.
    static inline ARTyp artyp = ARTyp::ARCore;

    Nastaveni nastaveni;
    Komponenty komponenty;
    Kamera kamera;
    UINastaveni UI;
    bool trackuji = false;
    std::optional<bool> trackNastaven;  // the last tracking state applied

    bool Trackuji() const { return trackuji; }
    // The tracking layer reports a surface found (true) or lost (false); a
    // repeat of the last applied state changes nothing.
    void SetTrackuji(bool stav);
    // Null until AR is set up in this scene.
    pf::Camera* ARKamera() const { return arKamera.Get(); }
    pf::Transform* AROffsetTransform() const { return arOffsetTr.Get(); }
    pf::Transform* ARKameraTransform() const { return arKameraTr.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<AR_Nastaveni>& f);

private:
    void ZobrazObjektyPlatformy(bool stav);
    pf::Routine InitMeritka();
    pf::Routine SchovejPointCloudCekej(float cas, bool prioritni);

    bool arAktivni = false;
    pf::Ref<pf::Camera> arKamera;
    pf::Ref<pf::Transform> arOffsetTr;
    pf::Ref<pf::Transform> arKameraTr;
    pf::RoutineHandle schovani;
};

}  // namespace pondhop
