#pragma once
// The frog controller, on the frog object (tag "Player") next to its
// character capsule and animator. Every frame it turns the steering value
// and the on-screen buttons into a velocity along two configurable ground
// axes (x sideways, z depth, in the frog's local space), integrates its own
// gravity, starts jumps and double jumps, turns the child model toward the
// walking direction, drives the animator and moves the capsule. While
// inactive (before play, after death, after the level end) the motion fades
// out and the frog keeps falling.
//
// Units: metres, seconds; speeds in m/s, gravity in m/s², turning rates per
// second (an interpolation fraction of frame time × rate).

#include <string>
#include <vector>

#include "frog/platform_ovladani_zmena_gravitace.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"

namespace pondhop {

class PlatformOvladani : public pf::Component,
                         public pf::Singleton<PlatformOvladani>,
                         public pf::ControllerHitListener {
public:
    struct Nastaveni {
        float silaTlaceni = 2.f;  // speed (m/s) given to loose bodies the frog walks into
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    // For an axis whose input is disabled.
    struct NeaktivniNastaveni {
        float vystup = 0.f;  // the axis velocity (m/s) while the controller is inactive
        float pozice = 0.f;  // the world coordinate (m) the frog is held at on the axis
        static void Reflect(pf::Fields<NeaktivniNastaveni>& f);
    };
    struct OverrideNastaveni {
        bool aktivni = false;  // replaces the axis input with `hodnota`
        float hodnota = 0.f;   // -1..1
        static void Reflect(pf::Fields<OverrideNastaveni>& f);
    };
    struct VstupNastaveni {
        bool aktivni = true;  // the axis takes input
        NeaktivniNastaveni neaktivni;
        float lerp = 0.f;  // the eased input, -1..1
        OverrideNastaveni overrideVstup;
        static void Reflect(pf::Fields<VstupNastaveni>& f);
    };
    struct RychlostNastaveni {
        float pozitivni = 5.f;  // top speed (m/s) in the positive direction
        float negativni = 5.f;  // top speed (m/s, a magnitude) in the negative direction
        float nabeh = 3.f;      // eased input change per second toward a non-zero input
        float dobeh = 3.f;      // eased input change per second back toward 0
        static void Reflect(pf::Fields<RychlostNastaveni>& f);
    };
    struct SetFloatChuzeNastaveni {
        std::string setFloat = "Chuze";  // animator float receiving the normalised axis speed
        static void Reflect(pf::Fields<SetFloatChuzeNastaveni>& f);
    };
    // One ground axis.
    struct Chuze {
        VstupNastaveni vstup;
        RychlostNastaveni rychlost;
        SetFloatChuzeNastaveni animator;
        static void Reflect(pf::Fields<Chuze>& f);
    };

    struct VstupSkokuNastaveni {
        bool aktivni = true;
        std::string klavesa = "Jump";  // input button (VR gamepad jumps)
        bool VRTlacitko = true;        // the VR controller's main button and trigger jump
        static void Reflect(pf::Fields<VstupSkokuNastaveni>& f);
    };
    struct SkokNastaveni {
        float skok = 12.f;                // upward speed (m/s) of a jump
        std::string setTrigger = "Skok";  // frog animator trigger
        static void Reflect(pf::Fields<SkokNastaveni>& f);
    };
    // The ground sphere under the frog.
    struct TestSkokuNastaveni {
        pf::LayerMask vrstva;           // walkable ground layers
        pf::Ref<pf::Transform> pozice;  // the sphere's centre; empty = the frog's position
        float radius = 0.16f;           // m
        static void Reflect(pf::Fields<TestSkokuNastaveni>& f);
    };
    struct Skakani {
        VstupSkokuNastaveni vstup;
        SkokNastaveni nastaveni;
        TestSkokuNastaveni testSkoku;
        bool skacu = false;  // a jump is requested for this frame
        static void Reflect(pf::Fields<Skakani>& f);
    };

    struct DvojitySkokNastaveni {
        float skok = 12.f;  // upward speed (m/s)
        std::string setTrigger = "DvojitySkok";
        pf::Ref<pf::Animator> animator;  // plays the double jump; may differ from the frog's
        static void Reflect(pf::Fields<DvojitySkokNastaveni>& f);
    };
    struct AktivaceNastaveni {
        std::string setTrigger = "DvojitySkokAktivace";
        pf::Ref<pf::Animator> animator;                // optional
        std::vector<pf::Ref<pf::GameObject>> objekty;  // shown when the double jump is granted
        static void Reflect(pf::Fields<AktivaceNastaveni>& f);
    };
    struct DvojitySkok {
        bool aktivni = false;  // the double jump is owned
        DvojitySkokNastaveni nastaveni;
        AktivaceNastaveni aktivace;
        bool muzuDvojitySkok = false;  // still allowed in the current air time
        static void Reflect(pf::Fields<DvojitySkok>& f);
    };

    struct PadNastaveni {
        bool aktivni = true;
        float rychlostSpusteni = -3.f;  // vertical speed (m/s) at or below which the fall bool is set
        std::string setBool = "Pad";
        static void Reflect(pf::Fields<PadNastaveni>& f);
    };
    struct Gravitace {
        float gravitace = -30.f;  // m/s²
        PadNastaveni pad;
        static void Reflect(pf::Fields<Gravitace>& f);
    };

    struct VraceniNastaveni {
        bool aktivni = false;  // turn back to the rest orientation when standing
        float rychlost = 4.f;
        static void Reflect(pf::Fields<VraceniNastaveni>& f);
    };
    struct RotaceNastaveni {
        bool aktivni = true;
        float rychlost = 8.f;
        VraceniNastaveni vraceni;
        pf::Ref<pf::Transform> transform;  // the child model that turns
        static void Reflect(pf::Fields<RotaceNastaveni>& f);
    };

    struct Komponenty {
        pf::Ref<pf::CharacterController> controller;                             // the frog's capsule
        pf::Ref<pf::Animator> animator;                                          // the frog's animator
        pf::Ref<PlatformOvladaniZmenaGravitace> platformOvladaniZmenaGravitace;  // optional
        pf::Ref<pf::NavMeshObstacle> navMeshObstacle;                            // optional
        static void Reflect(pf::Fields<Komponenty>& f);
    };

    // Settings (from the scene).
    Nastaveni nastaveni;
    Chuze horizontalni;  // sideways axis: joystick x, local x
    Chuze vertikalni;    // depth axis: joystick y, local z
    Skakani skakani;
    DvojitySkok dvojitySkok;
    Gravitace gravitace;
    RotaceNastaveni rotace;
    float rychlostZvetsovaniObstaclu = 0.2f;  // obstacle radius growth (m/s) after deactivation
    Komponenty komponenty;

    // Written by the on-screen buttons: -1, 0 or 1.
    float touchVstupHorizontalni = 0.f;
    float touchVstupVertikalni = 0.f;

    float puvodniRadius = 0.f;  // the obstacle's designed radius, remembered once
    bool naZemi = false;        // the capsule touched ground in its last move
    bool radiusUlozen = false;
    bool muzuAktivovatRaycast = true;  // the ground-sphere latch may fire
    bool naZemiRaycast = false;        // the ground sphere touches walkable ground

    // The active switch. Deactivating clears the walk floats and the fall
    // bools and lets the navigation obstacle grow back; activating hides it.
    bool Aktivni() const { return aktivni; }
    void SetAktivni(bool value);
    // The velocity (m/s, world axes) of the last move: x sideways, y vertical, z depth.
    pf::Vector3 Vystup() const { return vystup; }
    void SetVystup(pf::Vector3 value);
    // The combined steering input of the last frame; writes are cut to length 1.
    pf::Vector2 VstupPohybu() const { return vstupPohybu; }
    void SetVstupPohybu(pf::Vector2 value);
    pf::Transform& VratTransform() const { return GetTransform(); }

    // Requests a jump for this frame.
    void Vyskoc();
    // Grants (shows the pick-up objects, fires the grant trigger) or removes the double jump.
    void NastavDvojitySkok(bool stav);

    // The axis input: the override when active, else joystick + touch; clamped to -1..1.
    static float NastavVstup(const Chuze& osa, float joystick, float touch);
    // Eases the axis toward `vstup` by this frame's time and returns its speed (m/s).
    static float NastavVystup(Chuze& osa, float vstup);

    void UlozObstacleRadius();
    // Grows the obstacle radius from 0 back to `puvodniRadius` (waits across frames).
    pf::Routine AnimaceZvetsovani();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnControllerColliderHit(const pf::ControllerColliderHit& hit) override;
    static void Reflect(pf::Fields<PlatformOvladani>& f);
    static void Bind(pf::Methods<PlatformOvladani>& m);

private:
    void TestZeme();
    void KrokAktivni(float dt);
    void KrokNeaktivni(float dt);
    void NastavChuzi(const Chuze& osa, float hodnota);
    void Skok();
    void Otoceni(float dt);

    bool aktivni = false;
    pf::Vector3 vystup;         // world axes
    pf::Vector3 vystupLokalni;  // the same velocity in the frog's local axes, which the steps work on
    pf::Vector2 vstupPohybu;
    pf::RoutineHandle zvetsovani;  // the running obstacle growth
};

}  // namespace pondhop
