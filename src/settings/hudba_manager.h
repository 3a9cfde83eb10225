#pragma once
// The music player of the run (one instance; its root object survives scene
// loads). It holds named collections of tracks and plays a random track of
// the collection asked for, never the same track twice in a row when the
// collection has more than one, and chains the next track of the same
// collection when one ends. Loudness = the stored music volume
// ("hudbaHlasitost", 0…1) × the scene's multiplier.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/audio.h"

namespace pondhop {

class HudbaManager : public pf::Component, public pf::Singleton<HudbaManager> {
public:
    struct KolekceSkladeb {
        std::string nazev;                        // e.g. "Menu", "Story" or a game mode name
        std::vector<pf::AssetRef> seznamSkladeb;  // WAV tracks
        static void Reflect(pf::Fields<KolekceSkladeb>& f);
    };

    std::vector<KolekceSkladeb> kolekceSkladeb;
    float defaultniHlasitost = 1.f;        // the music volume of a fresh install
    pf::Ref<pf::AudioSource> audioSource;  // empty = the source on this object
    float hlasitostNasobic = 1.f;          // the scene's loudness multiplier
    float delkaSkladby = 0.f;              // (s) length of the current track

    // The collection last started; "null" while stopped. Survives scene loads.
    static inline std::string posledniKolekce = "null";

    float HlasitostNasobic() const { return hlasitostNasobic; }

    // Starts a random track of `kolekce` unless the music volume is 0 (≤ 0.01)
    // or music is already playing. An unknown name logs a red line and stays
    // silent; a collection of one track loops it.
    void SpustHudbuNovou(const std::string& kolekce);
    // The same for a collection picked at random.
    void SpustHudbuNovou();
    // Stops the music; `posledniKolekce` becomes "null".
    void ZastavHudbu();
    // Gives the music volume its first value once per install.
    void PrvniSpusteni();
    // The volume the music source plays at now: "hudbaHlasitost" × multiplier.
    float Hlasitost() const;
    // Applies Hlasitost() to the source (a playing track changes at once).
    void NastavHlasitost();
    pf::AudioSource* Zdroj() const;

    void OnCreate() override;
    static void Reflect(pf::Fields<HudbaManager>& f);

private:
    pf::Routine HlidaniKonceSkladby();

    pf::RoutineHandle hlidani;
    int predchoziKolekce = -1;  // index of the collection of the previous track
    int predchoziIndexSkladby = -1;
};

}  // namespace pondhop
