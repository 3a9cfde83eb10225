/*
 * Measures how far a transform moved since the last update and turns that into the pitch of an
 * audio source. OnStart stores the first position, and OnUpdate then compares, stores and
 * normalises.
 */
#include "settings/zvuk_podle_rychlosti.h"

#include <algorithm>

namespace pondhop {

void ZvukPodleRychlosti::Reflect(pf::Fields<ZvukPodleRychlosti>& f) {
    f.Add("pitchModulace", &ZvukPodleRychlosti::pitchModulace)
        .Add("minRychlost", &ZvukPodleRychlosti::minRychlost)
        .Add("maxRychlost", &ZvukPodleRychlosti::maxRychlost)
        .Add("transform", &ZvukPodleRychlosti::transform)
        .Add("audioSource", &ZvukPodleRychlosti::audioSource);
}

float ZvukPodleRychlosti::Normalizuj(float rychlost, float minRychlost, float maxRychlost) {
    if (maxRychlost == minRychlost) {
        return 0.f;  // no range to measure against: the pitch stays 1
    }
    // With thresholds 2 and 10, a speed of 4 gives (4 - 10) / (2 - 10) = 0.75; a pitchModulace of
    // 0.4 then makes the pitch 1.3.
    return std::clamp((rychlost - maxRychlost) / (minRychlost - maxRychlost), 0.f, 1.f);
}

void ZvukPodleRychlosti::OnStart() {
    const pf::Transform& t = transform ? *transform.Get() : GetTransform();
    // Without this the first update would measure the distance from the default position.
    predchoziPozice = t.Position();
}

void ZvukPodleRychlosti::OnUpdate() {
    const pf::Transform& t = transform ? *transform.Get() : GetTransform();
    const pf::Vector3 pozice = t.Position();
    rychlost = pf::Vector3::Distance(pozice, predchoziPozice);
    predchoziPozice = pozice;
    rychlostNormalizovana = Normalizuj(rychlost, minRychlost, maxRychlost);
    pf::AudioSource* zdroj = audioSource ? audioSource.Get() : GetComponent<pf::AudioSource>();
    if (zdroj) {
        zdroj->SetPitch(1.f + rychlostNormalizovana * pitchModulace);
    }
}

}  // namespace pondhop
