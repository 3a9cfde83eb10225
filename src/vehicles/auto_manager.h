#pragma once
// The toy car's controller, on the car body (a dynamic Rigidbody with
// WheelColliders below it). Per-class singleton.
//
// Each frame it eases the driver's input (`horizontal`, `vertikal`, written by
// EngineAuto) into `vystup`, steers, drives and brakes the wheels through the
// `nabeh` curves, puts the wheel models on the colliders' poses and re-tunes
// every suspension from the wheel's sprung mass. It also plays the engine
// sound over the car's speed, raises wheel dust, runs the limited turbo and
// watches for a car that is stuck (full throttle, not moving) or lies
// overturned; each episode fires its scene callbacks once.
//
// `Aktivni` is the car's active switch that the level play state reads and writes.

#include <string>
#include <vector>

#include "frog/typ_aktivace.h"
#include "platform/core/curve.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics.h"
#include "platform/render/audio.h"
#include "platform/render/render.h"

namespace pondhop {

enum class TypZataceni : int32_t { Vypnuto = 0, Zapnuto = 1, ZapnutoOpacne = 2 };
inline constexpr pf::EnumEntry<TypZataceni> kTypZataceniNames[] = {
    {"Vypnuto", TypZataceni::Vypnuto},
    {"Zapnuto", TypZataceni::Zapnuto},
    {"ZapnutoOpacne", TypZataceni::ZapnutoOpacne}};
constexpr std::span<const pf::EnumEntry<TypZataceni>> EnumNames(TypZataceni) {
    return kTypZataceniNames;
}

class AutoManager : public pf::Component, public pf::Singleton<AutoManager> {
public:
    // Input easing: `vystup` moves toward the input by at most `rychlost` per
    // second; `nabeh` maps the eased value (-1..1) to a steering or torque factor.
    struct HorizontalniNastaveni {
        pf::Curve nabeh;
        float rychlost = 1.f;
        static void Reflect(pf::Fields<HorizontalniNastaveni>& f);
    };
    using VertikalniNastaveni = HorizontalniNastaveni;
    struct Nastaveni {
        float uhelZataceni = 30.f;  // full steering angle (degrees)
        float brzda = 30000.f;      // brake torque while `brzda` is set (N·m)
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    struct CasticeNastaveni {
        bool aktivni = false;
        float minimalniRychlost = 2.f;  // body speed (m/s) from which a grounded wheel raises dust
        pf::Ref<pf::ParticleSystem> castice;
        static void Reflect(pf::Fields<CasticeNastaveni>& f);
    };
    struct Kolo {
        std::string popis;
        TypZataceni zataceni = TypZataceni::Vypnuto;
        bool motor = false;  // driven
        bool brzda = false;  // braked
        CasticeNastaveni castice;
        pf::Ref<pf::WheelCollider> collider;
        pf::Ref<pf::Transform> objekt;  // the visible wheel model, placed on the collider's pose
        static void Reflect(pf::Fields<Kolo>& f);
    };
    struct StojiNastaveni {
        bool aktivni = false;
        float cas = 2.f;  // s of full throttle without moving
        pf::SceneEvent metody;
        static void Reflect(pf::Fields<StojiNastaveni>& f);
    };
    struct PrevraceniNastaveni {
        bool aktivni = false;
        float cas = 2.f;    // s lying overturned
        float uhel = 20.f;  // degrees between the car's up and world down that count as overturned
        pf::SceneEvent metody;
        static void Reflect(pf::Fields<PrevraceniNastaveni>& f);
    };
    struct ZaseknutiNastaveni {
        StojiNastaveni stoji;
        PrevraceniNastaveni prevraceni;
        static void Reflect(pf::Fields<ZaseknutiNastaveni>& f);
    };
    struct ZvukNastaveni {
        bool aktivni = false;
        pf::Curve pitch;      // over the body speed (m/s)
        pf::Curve hlasitost;  // over the body speed (m/s)
        pf::Ref<pf::AudioSource> audioSource;
        static void Reflect(pf::Fields<ZvukNastaveni>& f);
    };
    struct MotorNastaveni {
        float vykon = 10.f;  // motor torque at full throttle (N·m)
        ZvukNastaveni zvuk;
        static void Reflect(pf::Fields<MotorNastaveni>& f);
    };
    struct PouzitiNastaveni {
        bool aktivni = false;  // uses are limited
        int pocet = 1;         // uses left
        static void Reflect(pf::Fields<PouzitiNastaveni>& f);
    };
    struct TurboNastaveni {
        bool aktivni = false;
        PouzitiNastaveni pouziti;
        pf::Curve nasobic;  // motor multiplier over seconds since the turbo started; its last key ends it
        pf::Ref<pf::ParticleSystem> castice;
        pf::Ref<pf::AudioSource> audioSource;
        static void Reflect(pf::Fields<TurboNastaveni>& f);
    };
    struct COMNastaveni {
        pf::Vector3 pozice;  // the body's centre of mass (body space, m)
        static void Reflect(pf::Fields<COMNastaveni>& f);
    };
    // Wheel sub-stepping, handed to the wheels (the physics layer stores it).
    struct Simulace {
        float rychlost = 5.f;
        int substepPodRychlosti = 5;
        int substepNadRychlosti = 10;
        static void Reflect(pf::Fields<Simulace>& f);
    };
    struct Zaveseni {
        bool aktivni = true;
        float naturalFrequency = 10.f;  // Hz-like: k = m × f²
        float dampingRatio = 0.8f;
        float forceShift = 0.03f;  // m below the centre of mass height where forces act
        bool setSuspensionDistance = true;
        static void Reflect(pf::Fields<Zaveseni>& f);
    };
    struct Komponenty {
        pf::Ref<pf::Rigidbody> rigidBody;  // empty = the body on this object
        static void Reflect(pf::Fields<Komponenty>& f);
    };

    // Settings (from the scene).
    TypAktivace aktivace = TypAktivace::AktivniInterakci;  // as the levels use it
    HorizontalniNastaveni horizontalni;
    VertikalniNastaveni vertikalni;
    Nastaveni nastaveni;
    std::vector<Kolo> kolo;
    ZaseknutiNastaveni zaseknuti;
    MotorNastaveni motor;
    TurboNastaveni turbo;
    COMNastaveni COM;
    Simulace simulace;
    Zaveseni zaveseni;
    Komponenty komponenty;

    // State.
    bool aktivni = false;         // the car takes input
    float horizontal = 0.f;       // steering input -1..1
    float vertikal = 0.f;         // throttle input -1..1
    bool brzda = false;           // braking requested (a scene control)
    float puvodniRychlost = 0.f;  // motor.vykon as designed
    float turboDelka = 0.f;       // s
    float debugZaseknutiCas = 0.f;
    pf::Vector2 vystup;  // the eased steering (x) and throttle (y)

    bool Aktivni() const { return aktivni; }
    void SetAktivni(bool value) { aktivni = value; }
    float Horizontal() const { return horizontal; }
    void SetHorizontal(float value) { horizontal = value; }
    float Vertikal() const { return vertikal; }
    void SetVertikal(float value) { vertikal = value; }
    bool Brzda() const { return brzda; }
    void SetBrzda(bool value) { brzda = value; }
    pf::Vector2 Vystup() const { return vystup; }
    pf::Transform& VratTransform() const { return GetTransform(); }
    pf::Rigidbody* Body() const { return komponenty.rigidBody.Get(); }
    // Speed of the body (m/s); 0 without one.
    float Rychlost() const;
    bool TurboBezi() const { return turboRutina.Running(); }

    // Fires the turbo: only when enabled, the car is active and time runs;
    // limited uses count down. A running turbo restarts from its start.
    void Turbo();
    // The per-wheel tuning for sprung mass m: k = m·f², d = 2·ζ·√(k·m).
    static pf::JointSpring Pruzina(float m, const Zaveseni& zaveseni, float targetPosition);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<AutoManager>& f);
    static void Bind(pf::Methods<AutoManager>& m);

private:
    void Kola(float uhel, float tah, float brzdaMoment);
    void NaladZaveseni(pf::WheelCollider& w) const;
    pf::Routine PrvniVstup();
    pf::Routine Prach(int index);
    pf::Routine TurboRutina();
    pf::Routine HlidaniZaseknuti();

    float zaseknutiCas = 0.f;
    bool zaseknutiVolano = false;
    pf::RoutineHandle turboRutina;
};

}  // namespace pondhop
