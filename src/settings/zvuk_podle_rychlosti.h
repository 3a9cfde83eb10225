#pragma once
// Raises a sound's pitch as the watched object slows down: pitch 1 at
// `maxRychlost` or faster, 1 + `pitchModulace` at `minRychlost` or slower.
// Speeds are distances per frame, so the thresholds depend on the frame rate.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/audio.h"

namespace pondhop {

class ZvukPodleRychlosti : public pf::Component {
public:
    float pitchModulace = 0.f;
    float minRychlost = 0.f;               // (m per frame)
    float maxRychlost = 1.f;               // (m per frame)
    pf::Ref<pf::Transform> transform;      // empty = own object
    pf::Ref<pf::AudioSource> audioSource;  // empty = the source on this object

    float Rychlost() const { return rychlost; }
    float RychlostNormalizovana() const { return rychlostNormalizovana; }
    // 1 − the position of `rychlost` from `minRychlost` (0) to `maxRychlost`
    // (1), clamped to 0…1; 0 when the two thresholds are equal.
    static float Normalizuj(float rychlost, float minRychlost, float maxRychlost);

    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<ZvukPodleRychlosti>& f);

private:
    float rychlost = 0.f;
    float rychlostNormalizovana = 0.f;
    pf::Vector3 predchoziPozice;
};

}  // namespace pondhop
