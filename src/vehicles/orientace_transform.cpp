#include "vehicles/orientace_transform.h"

#include "platform/core/time.h"

namespace pondhop {

namespace {

constexpr float kStoji = 1e-6f;  // m of travel per frame below which the object stands still

}  // namespace

void OrientaceTransform::Reflect(pf::Fields<OrientaceTransform>& f) {
    f.Add("aktivni", &OrientaceTransform::aktivni)
        .Add("rychlostLerpu", &OrientaceTransform::rychlostLerpu)
        .Add("orientace", &OrientaceTransform::orientace);
}

void OrientaceTransform::OnCreate() {
    poziceSoucasna = GetTransform().Position();
    pozicePredchozi = poziceSoucasna;
}

void OrientaceTransform::OnUpdate() {
    pf::Transform& tr = GetTransform();
    poziceSoucasna = tr.Position();
    if (!aktivni) {
        pozicePredchozi = poziceSoucasna;
        return;
    }
    const pf::Vector3 d = pozicePredchozi - poziceSoucasna;
    if (d.Magnitude() > kStoji && orientace.Magnitude() > 0.f) {
        // The rotation that carries the local axis onto d, keeping the world up where possible.
        const pf::Quaternion cil = pf::Quaternion::LookRotation(d) *
                                   pf::Quaternion::Inverse(pf::Quaternion::LookRotation(orientace));
        tr.SetRotation(pf::Quaternion::Slerp(tr.Rotation(), cil, pf::Time::DeltaTime() * rychlostLerpu));
    }
    pozicePredchozi = poziceSoucasna;
}

}  // namespace pondhop
