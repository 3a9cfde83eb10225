#pragma once
// A sound effect: a set of clips, one picked at random each time it plays,
// either overlaid on the source as a one-shot at a random volume or made the
// source's own clip. It may wait a delay of real time first (so it still
// plays while the game is paused) and may play by itself at creation, when
// first enabled or at every enabling.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/audio.h"

namespace pondhop {

class Zvuk : public pf::Component {
public:
    enum class AutoProvadeni : int32_t {
        Vypnuto = 0,
        PriVytvoreni = 1,
        PriSpusteni = 2,
        PriKazdemZapnuti = 3
    };
    enum class TypZvuku : int32_t {
        OneShot = 0,   // overlaid on whatever the source plays, at a random volume
        Normalni = 1,  // becomes the source's clip and plays
    };

    std::vector<pf::AssetRef> zvuk;  // WAV clips; one is picked uniformly
    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    TypZvuku typZvuku = TypZvuku::OneShot;
    float zpozdeni = 0.f;                  // (s, real time) before playing
    pf::Vector2 hlasitostOneShot{1, 1};    // one-shot volume drawn between x and y (0…1)
    pf::Ref<pf::AudioSource> audioSource;  // empty = the source on this object

    // Plays one clip, after `zpozdeni` when it is above 0. Without clips it
    // stops the source.
    void Proved();
    // Stops the source and clears its clip.
    void ProvedStop();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<Zvuk>& f);
    static void Bind(pf::Methods<Zvuk>& m);

private:
    pf::AudioSource* Zdroj();
    void Prehraj();
    pf::Routine PrehrajPozdeji();
};

inline constexpr pf::EnumEntry<Zvuk::AutoProvadeni> kZvukAutoProvadeniNames[] = {
    {"Vypnuto", Zvuk::AutoProvadeni::Vypnuto},
    {"PriVytvoreni", Zvuk::AutoProvadeni::PriVytvoreni},
    {"PriSpusteni", Zvuk::AutoProvadeni::PriSpusteni},
    {"PriKazdemZapnuti", Zvuk::AutoProvadeni::PriKazdemZapnuti}};
constexpr std::span<const pf::EnumEntry<Zvuk::AutoProvadeni>> EnumNames(Zvuk::AutoProvadeni) {
    return kZvukAutoProvadeniNames;
}
inline constexpr pf::EnumEntry<Zvuk::TypZvuku> kTypZvukuNames[] = {{"OneShot", Zvuk::TypZvuku::OneShot},
                                                                   {"Normalni", Zvuk::TypZvuku::Normalni}};
constexpr std::span<const pf::EnumEntry<Zvuk::TypZvuku>> EnumNames(Zvuk::TypZvuku) {
    return kTypZvukuNames;
}

}  // namespace pondhop
