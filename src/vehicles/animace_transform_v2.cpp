/*
 * Works like the first mover, with its settings grouped into position and rotation blocks that are
 * switched on separately. Creation fixes the random spin signs and the starting progress, and each
 * update moves and then rotates. Progress is kept in `vaha` and `pingPongHodnota`, which stand
 * still while the position block is off, so a mover switched on again continues where it stopped.
 */
#include "vehicles/animace_transform_v2.h"

#include "platform/core/random.h"

namespace pondhop {

void AnimaceTransform_V2::Pozice::Reflect(pf::Fields<Pozice>& f) {
    f.Add("aktivni", &Pozice::aktivni)
        .Add("posun", &Pozice::posun)
        .Add("prostor", &Pozice::prostor)
        .Add("rychlost", &Pozice::rychlost)
        .Add("prubeh", &Pozice::prubeh)
        .Add("offset", &Pozice::offset)
        .Add("A", &Pozice::A)
        .Add("B", &Pozice::B);
}
void AnimaceTransform_V2::Strana::Reflect(pf::Fields<Strana>& f) {
    f.Add("X", &Strana::X).Add("Y", &Strana::Y).Add("Z", &Strana::Z);
}
void AnimaceTransform_V2::Rotace::Reflect(pf::Fields<Rotace>& f) {
    f.Add("aktivni", &Rotace::aktivni)
        .Add("nahodnaStrana", &Rotace::nahodnaStrana)
        .Add("rotace", &Rotace::rotace);
}
void AnimaceTransform_V2::Reflect(pf::Fields<AnimaceTransform_V2>& f) {
    f.Add("animujPriPauze", &AnimaceTransform_V2::animujPriPauze)
        .Add("pozice", &AnimaceTransform_V2::pozice)
        .Add("rotace", &AnimaceTransform_V2::rotace);
}

void AnimaceTransform_V2::OnCreate() {
    const Strana& s = rotace.nahodnaStrana;
    // Each flag is paired with a pointer to its axis speed, so the sign is flipped in the settings
    // themselves. Every flagged axis draws its own random value: with only X set, (200, 0, 0)
    // stays or becomes (-200, 0, 0).
    for (auto [nahodne, osa] : {std::pair{s.X, &rotace.rotace.x}, std::pair{s.Y, &rotace.rotace.y},
                                std::pair{s.Z, &rotace.rotace.z}}) {
        if (nahodne && pf::Random::Value() >= 0.5f) {
            *osa = -*osa;
        }
    }
    if (pozice.posun == TypPosunu::Jednou) {
        vaha = pozice.offset;
    }
    // A mover that is off at creation keeps its scene position until its first active update.
    if (pozice.aktivni) {
        NastavOffsetPozici();
    }
}

void AnimaceTransform_V2::NastavOffsetPozici() {
    NastavPozici(GetTransform(), pozice.prostor,
                 pf::Vector3::LerpUnclamped(pozice.A, pozice.B, pozice.offset));
}

void AnimaceTransform_V2::OnUpdate() {
    const float dt = CasMoveru(animujPriPauze);
    deltaTimePouzity = dt;
    pf::Transform& tr = GetTransform();
    if (pozice.aktivni) {
        if (pozice.posun == TypPosunu::PingPong) {
            pingPongHodnota += dt * pozice.rychlost;
            vaha = pf::Mathf::PingPong(pingPongHodnota + pozice.offset, 1.f);
        } else {
            // Starting from offset 0.5 at speed 0.1, progress reaches 1 after 5 s and stays there.
            vaha = pf::Mathf::Clamp01(vaha + dt * pozice.rychlost);
        }
        NastavPozici(tr, pozice.prostor, pozice.A + (pozice.B - pozice.A) * pozice.prubeh.Evaluate(vaha));
    }
    if (rotace.aktivni) {
        // All three angles go into one Rotate call; at 200 degrees per second and a step of 0.02
        // s, x turns by 4 degrees.
        tr.Rotate(rotace.rotace * dt);
    }
}

}  // namespace pondhop
