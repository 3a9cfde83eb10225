/*
 * Moves and spins an object by a time step that is either scaled or unscaled. Creation settles the
 * random spin direction and the starting progress, then each update advances `vaha`, sends it
 * through the curve to get a position between A and B, and adds the rotation. Because `typPosunu`
 * is read again in every update, other code can halt the movement by writing it, while the spin
 * goes on.
 */
#include "vehicles/animace_transform.h"

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace pondhop {

float CasMoveru(bool animujPriPauze) {
    return animujPriPauze ? pf::Time::UnscaledDeltaTime() : pf::Time::DeltaTime();
}

void AnimaceTransform::Reflect(pf::Fields<AnimaceTransform>& f) {
    f.Add("animujPriPauze", &AnimaceTransform::animujPriPauze)
        .Add("typPosunu", &AnimaceTransform::typPosunu)
        .Add("typProstoru", &AnimaceTransform::typProstoru)
        .Add("rychlostPosunu", &AnimaceTransform::rychlostPosunu)
        .Add("prubehPozice", &AnimaceTransform::prubehPozice)
        .Add("offsetPosunu", &AnimaceTransform::offsetPosunu)
        .Add("offsetNastav", &AnimaceTransform::offsetNastav)
        .Add("poziceA", &AnimaceTransform::poziceA)
        .Add("poziceB", &AnimaceTransform::poziceB)
        .Add("rychlostOtaceni", &AnimaceTransform::rychlostOtaceni)
        .Add("nahodnaStrana", &AnimaceTransform::nahodnaStrana)
        .Add("rotX", &AnimaceTransform::rotX)
        .Add("rotY", &AnimaceTransform::rotY)
        .Add("rotZ", &AnimaceTransform::rotZ);
}

void AnimaceTransform::OnCreate() {
    if (nahodnaStrana && pf::Random::Value() >= 0.5f) {
        rychlostOtaceni = -rychlostOtaceni;
    }
    // A single run accumulates in `vaha`, so the offset goes in once here. PingPong adds it in
    // each update instead.
    if (typPosunu == TypPosunu::Jednou) {
        vaha = offsetPosunu;
    }
    if (offsetNastav && typPosunu != TypPosunu::Vypnuto) {
        NastavOffsetPozici();
    }
}

// The curve is not applied here: offset 0.25 gives a quarter of the straight way, whatever
// `prubehPozice` returns for 0.25.
void AnimaceTransform::NastavOffsetPozici() {
    // A Local mover's points are relative to its parent, so it starts there too.
    NastavPozici(GetTransform(), typProstoru, pf::Vector3::LerpUnclamped(poziceA, poziceB, offsetPosunu));
}

void AnimaceTransform::OnUpdate() {
    const float dt = CasMoveru(animujPriPauze);
    deltaTimePouzity = dt;
    pf::Transform& tr = GetTransform();
    if (typPosunu != TypPosunu::Vypnuto) {
        if (typPosunu == TypPosunu::PingPong) {
            // The sum keeps growing and PingPong folds it into 0..1. With speed 0.1 and offset
            // 0.25, after 10 s the sum is 1.25 and `vaha` 0.75, on the way back to A.
            pingPongHodnota += dt * rychlostPosunu;
            vaha = pf::Mathf::PingPong(pingPongHodnota + offsetPosunu, 1.f);
        } else {
            // The clamp ends the run: at 1 the object is still placed in each update, at the same
            // point.
            vaha = pf::Mathf::Clamp01(vaha + dt * rychlostPosunu);
        }
        NastavPozici(tr, typProstoru, poziceA + (poziceB - poziceA) * prubehPozice.Evaluate(vaha));
    }
    const float uhel = rychlostOtaceni * dt;
    if (rotX) {
        tr.Rotate({uhel, 0.f, 0.f});
    }
    if (rotY) {
        tr.Rotate({0.f, uhel, 0.f});
    }
    if (rotZ) {
        tr.Rotate({0.f, 0.f, uhel});
    }
}

}  // namespace pondhop
