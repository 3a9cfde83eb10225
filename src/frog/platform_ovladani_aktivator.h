#pragma once
// An ability pick-up (a propeller trigger): taken by the frog, it grants
// the double jump, slow fall or both — an exclusive one first removes both —
// with the HUD icons following, runs `metodaAktivator` (the level play
// state opens the matching tutorial), plays its sound and animation, stops
// its particles and is removed 2 s later. Taken once.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/animator.h"
#include "platform/render/audio.h"
#include "platform/render/render.h"

namespace pondhop {

class PlatformOvladaniAktivator : public pf::Component {
public:
    enum class TypAktivatoru : int32_t { Exkluzivni = 0, Aditivni = 1 };

    TypAktivatoru typAktivatoru = TypAktivatoru::Exkluzivni;
    bool aktivujDvojitySkok = true;
    bool aktivujZmenuGravitace = true;
    std::string setTriggerSebrani = "VrtulkaSebrani";
    pf::Ref<pf::Animator> animator;
    std::vector<pf::Ref<pf::ParticleSystem>> partikly;
    pf::Ref<pf::AudioSource> audioSource;
    bool sebrano = false;
    std::function<void()> metodaAktivator;  // run when taken; empty = nothing

    // Grant or remove an ability; the HUD icon follows.
    void NastavDvojitySkok(bool stav);
    void NastavZmenuGravitace(bool stav);

    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<PlatformOvladaniAktivator>& f);
};

inline constexpr pf::EnumEntry<PlatformOvladaniAktivator::TypAktivatoru> kTypAktivatoruNames[] = {
    {"Exkluzivni", PlatformOvladaniAktivator::TypAktivatoru::Exkluzivni},
    {"Aditivni", PlatformOvladaniAktivator::TypAktivatoru::Aditivni}};
constexpr std::span<const pf::EnumEntry<PlatformOvladaniAktivator::TypAktivatoru>> EnumNames(
    PlatformOvladaniAktivator::TypAktivatoru) {
    return kTypAktivatoruNames;
}

}  // namespace pondhop
