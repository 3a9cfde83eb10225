#pragma once
// The scene's music trigger: which collection the scene wants and how loud.
// In a level the collection is the game mode's name (EngineLevel names it at
// creation). A scene asking for the collection already playing lets the music
// go on across the load unless `opetovneSpusteni` is set.

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class HudbaSpoustec : public pf::Component {
public:
    bool zastavHudbu = false;                        // this scene stops the music
    std::string kolekce;                             // collection name, e.g. a game mode name
    bool nactiPosledniKolekci = false;               // reuse the collection last played
    bool autoStart = true;                           // start when first enabled
    bool predchoziHlasitostNasobicOverride = false;  // reuse the last explicit multiplier
    bool opetovneSpusteni = false;                   // restart even when the collection plays already
    float hlasitostNasobic = 1.f;                    // this scene's loudness multiplier

    // The last explicit multiplier given to Proved (−1: none yet). Survives scene loads.
    static inline float predchoziHlasitostOverride = -1.f;

    // Starts the scene's music: `kolekceOverride` (empty = `kolekce`, and
    // empty again = a random collection) at `hlasitostNasobicOverride` (≤ 0 =
    // the remembered or own multiplier).
    void Proved(const std::string& kolekceOverride, float hlasitostNasobicOverride);
    void Proved(const std::string& kolekceOverride) { Proved(kolekceOverride, -1.f); }
    void Proved() { Proved(std::string(), -1.f); }

    void OnStart() override;
    static void Reflect(pf::Fields<HudbaSpoustec>& f);
    static void Bind(pf::Methods<HudbaSpoustec>& m);
};

}  // namespace pondhop
