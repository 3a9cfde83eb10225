/*
 * Turns the device attitude into a steering tilt. OnStart passes the initial state through
 * SetAktivni, which takes the rest attitude, and OnUpdate then eases the relative attitude,
 * applies it to `gyroObjekt`, measures three angles on that object and scales them by `rozsah`.
 * Without `gyroObjekt` the angles keep their last values.
 */
#include "input/ovladani_gyro.h"

#include <cmath>

#include "input/ovladani_gyro_system.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

void OvladaniGyro::Reflect(pf::Fields<OvladaniGyro>& f) {
    f.Add("aktivni", &OvladaniGyro::aktivni)
        .Add("nactiAktivaci", &OvladaniGyro::nactiAktivaci)
        .Add("rychlostLerpu", &OvladaniGyro::rychlostLerpu)
        .Add("multiplyX", &OvladaniGyro::multiplyX)
        .Add("multiplyY", &OvladaniGyro::multiplyY)
        .Add("multiplyZ", &OvladaniGyro::multiplyZ)
        .Add("multiplyW", &OvladaniGyro::multiplyW)
        .Add("gyroOffsetTlacitko", &OvladaniGyro::gyroOffsetTlacitko)
        .Add("gyroObjekt", &OvladaniGyro::gyroObjekt)
        .Add("rozsah", &OvladaniGyro::rozsah)
        .Add("offset", &OvladaniGyro::offset);
}

void OvladaniGyro::Bind(pf::Methods<OvladaniGyro>& m) {
    m.Add("NastavGyroOffset", &OvladaniGyro::NastavGyroOffset).Add("SetAktivni", &OvladaniGyro::SetAktivni);
}

void OvladaniGyro::OnCreate() {
    ClaimInstance(this);
}

void OvladaniGyro::OnStart() {
    // A missing key reads as 0, so steering starts off. SetAktivni is called even if the state is
    // unchanged, because it also takes the rest attitude and sets the button's visibility.
    if (nactiAktivaci) {
        aktivni = pf::Prefs().GetInt(kKlicAktivace, 0) == 1;
    }
    SetAktivni(aktivni);
}

void OvladaniGyro::SetAktivni(bool v) {
    if (!OvladaniGyroSystem::podporovano) {
        if (v) {
            pf::Log("OvladaniGyro: Zarizeni nepodporuje gyro, vypinam");
        }
        aktivni = false;
    } else {
        if (v) {
            // The rest attitude must be stored first, since OrientaceNaklonem reads it; easing
            // then starts from no tilt.
            gyroOffset = pf::Input::GyroAttitude();
            orientaceLerp = OrientaceNaklonem();
        }
        aktivni = v;
    }
    if (pf::GameObject* tlacitko = gyroOffsetTlacitko.Get()) {
        tlacitko->SetActive(aktivni);
    }
    // OnUpdate returns early while off, so the last tilt would otherwise remain in the result.
    if (!aktivni) {
        vysledekJoysticku = {};
    }
}

void OvladaniGyro::NastavGyroOffset() {
    if (aktivni) {
        // `orientaceLerp` is left alone, so the steering eases to the new centre and does not
        // jump.
        gyroOffset = pf::Input::GyroAttitude();
    }
}

pf::Quaternion OvladaniGyro::OrientaceNaklonem() const {
    // Multiplying by the inverse leaves only the turn since the rest attitude. The default signs
    // give (x, y, -z, -w), which is the same rotation as (-x, -y, z, w).
    const pf::Quaternion q = pf::Quaternion::Inverse(gyroOffset) * pf::Input::GyroAttitude();
    return pf::Quaternion{q.x * static_cast<float>(multiplyX), q.y * static_cast<float>(multiplyY),
                          q.z * static_cast<float>(multiplyZ), q.w * static_cast<float>(multiplyW)};
}

float OvladaniGyro::ZmerUhel(const pf::Transform& objekt, DetekceOsy osa) {
    const pf::Vector3 vpred = objekt.Forward();
    switch (osa) {
        case DetekceOsy::X:
            // Dropping the y component leaves only the heading, so tilting up or down does not
            // count as a turn.
            return pf::Vector3::SignedAngle(pf::Vector3::Forward, {vpred.x, 0.f, vpred.z}, pf::Vector3::Up);
        case DetekceOsy::Y:
            // A turn about +x tips the forward axis down, so up is the negative turn.
            return -pf::Vector3::SignedAngle(pf::Vector3::Forward, {0.f, vpred.y, vpred.z},
                                             pf::Vector3::Right);
        case DetekceOsy::Z: {
            // A turn about +z lifts the right axis, so a roll to the right is the negative turn.
            const pf::Vector3 vpravo = objekt.Right();
            return -pf::Vector3::SignedAngle(pf::Vector3::Right, {vpravo.x, vpravo.y, 0.f},
                                             pf::Vector3::Forward);
        }
    }
    return 0.f;
}

void OvladaniGyro::OnUpdate() {
    if (!aktivni) {
        return;
    }
    // The fraction follows frame time: at rate 20 and 1/60 s, a third of the remaining turn is
    // covered.
    orientaceLerp =
        pf::Quaternion::Slerp(orientaceLerp, OrientaceNaklonem(), pf::Time::DeltaTime() * rychlostLerpu);
    vysledekQuaternion = orientaceLerp;
    vysledekEuler = orientaceLerp.EulerAngles();

    if (pf::Transform* objekt = gyroObjekt.Get()) {
        // The rotation must be set before ZmerUhel reads the object's axes, or the angles would
        // lag a frame.
        objekt->SetRotation(vysledekQuaternion);
        const float mez = std::abs(rozsah);
        // The offset goes in before the clamp: 18 degrees plus 5 with a range of 20 gives 20.
        const auto omez = [mez](float u, float posun) { return pf::Mathf::Clamp(u + posun, -mez, mez); };
        uhel = {omez(ZmerUhel(*objekt, DetekceOsy::X), offset.x),
                omez(ZmerUhel(*objekt, DetekceOsy::Y), offset.y),
                omez(ZmerUhel(*objekt, DetekceOsy::Z), offset.z)};
    }
    // Ten degrees with a range of 20 gives 0.5; a zero range gives no steering and avoids the
    // division.
    vysledekJoysticku = rozsah != 0.f ? uhel / std::abs(rozsah) : pf::Vector3{};
}

}  // namespace pondhop
