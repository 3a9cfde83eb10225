#pragma once
// Gyro steering: the device attitude, relative to a rest attitude taken when
// the steering is switched on (or recentred), eased and turned into a tilt
// vector in -1..1 per component that the steering joystick adds while
// `aktivni`. One per level scene.
//
// Angles (degrees, each clamped to ±`rozsah` after its `offset` is added):
// x positive when the device is turned right, y positive when tilted up,
// z positive when rolled right. `vysledekJoysticku` = angles / `rozsah`
// (0 when `rozsah` is 0).
//
// Plain preference key read at start with `nactiAktivaci`: "ovladanigyro"
// (1 = gyro steering on).

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class OvladaniGyro : public pf::Component, public pf::Singleton<OvladaniGyro> {
public:
    enum class DetekceOsy : int32_t { X = 0, Y = 1, Z = 2 };

    static inline const char* const kKlicAktivace = "ovladanigyro";

    bool aktivni = false;        // gyro steering is switched on (see Aktivni / SetAktivni)
    bool nactiAktivaci = false;  // take the on/off state from "ovladanigyro" at start
    float rychlostLerpu = 20.f;  // easing rate of the orientation (1/s)
    int32_t multiplyX = 1;       // signs applied to the relative attitude: they turn the
    int32_t multiplyY = 1;       // sensor's right-handed attitude into the world's
    int32_t multiplyZ = -1;
    int32_t multiplyW = -1;
    pf::Ref<pf::GameObject> gyroOffsetTlacitko;  // the recentre button; hidden while off
    pf::Ref<pf::Transform> gyroObjekt;           // turned to the eased orientation; angles measured on it
    float rozsah = 20.f;                         // degrees of tilt for full deflection
    pf::Vector3 offset;                          // degrees added to each angle before the clamp

    pf::Quaternion gyroOffset = pf::Quaternion::Identity;          // the rest attitude (sensor frame)
    pf::Quaternion orientaceLerp = pf::Quaternion::Identity;       // the eased relative orientation
    pf::Vector3 vysledekEuler;                                     // it as Euler angles
    pf::Quaternion vysledekQuaternion = pf::Quaternion::Identity;  // it, as applied to gyroObjekt
    pf::Vector3 uhel;                                              // the clamped angles (degrees)
    pf::Vector3 vysledekJoysticku;                                 // the tilt vector, -1..1 each

    bool Aktivni() const { return aktivni; }
    // Off without support (logged). Switching on recentres and restarts the
    // easing from the current attitude; off hides the recentre button.
    void SetAktivni(bool v);
    // Recentre: the current attitude becomes the rest attitude (only while on).
    void NastavGyroOffset();
    // The attitude relative to the rest attitude, with the `multiply…` signs.
    pf::Quaternion OrientaceNaklonem() const;
    // One measured angle of `objekt` (degrees, unclamped, without offset).
    static float ZmerUhel(const pf::Transform& objekt, DetekceOsy osa);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<OvladaniGyro>& f);
    static void Bind(pf::Methods<OvladaniGyro>& m);
};

}  // namespace pondhop
