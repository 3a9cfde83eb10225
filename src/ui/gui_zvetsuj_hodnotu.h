#pragma once
// A number that counts up to its target: a text written from a pattern
// ("KILLED */#": "*" the counted value, "#" the maximum), an optional
// progress bar that follows on its own speed, and an optional ticking sound
// while the number is far from its target. Others write `cislo` and
// `cisloMaximum` directly (the level progress, the best-score texts).
//
// Counting runs on real time, so it goes on while the game is paused.

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/audio.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUIZvetsujHodnotu : public pf::Component {
public:
    enum class PocetDesetinnychMist : int32_t { _0 = 0, _1 = 1, _2 = 2 };
    // What the counter does with its sound player.
    enum class Zvuk : int32_t { BezZvuku = 0, Aktivuj = 1, Deaktivuj = 2 };

    struct CekaniNastaveni {
        bool aktivni = false;
        float cas = 4.f;  // s of real time after creation without counting
        static void Reflect(pf::Fields<CekaniNastaveni>& f);
    };

    bool aktivni = true;  // count every frame
    CekaniNastaveni cekani;
    bool onEnableReset = true;   // restart from 0 each time enabled
    float cislo = 300.f;         // the target value
    float cisloMinimum = 0.f;    // value of an empty bar
    float cisloMaximum = 600.f;  // value of a full bar; also shown in the text
    PocetDesetinnychMist pocetDesetinnychMist = PocetDesetinnychMist::_0;
    float rychlostCisla = 100.f;      // units per second
    float rychlostProgressu = 100.f;  // units per second
    std::string textCisla = "KILLED */#";
    std::string maskaCisla = "*";
    std::string maskaCislaMaximum = "#";
    Zvuk zvuk = Zvuk::BezZvuku;
    pf::Ref<pf::AudioSource> audioSource;
    pf::Ref<pf::Text> text;
    pf::Ref<pf::Image> progress;

    // Starts from `hodnota` instead of 0: the text, target and shown value
    // take it and one update follows.
    void NastavPocatecniHodnotu(float hodnota);
    // The shown value back to 0 (unless a start value was given), the bar
    // empty, the text rewritten and the sound stopped.
    void ResetujPocitani();
    // One counting step by this frame's real time.
    void AktualizujHodnoty();
    void NastavText();
    // true: counting (sound on with Aktivuj); false: resting.
    void NastavZvuk(bool zapnout);

    float CisloPocitadlo() const { return cisloPocitadlo; }
    float CisloAnimace() const { return cisloAnimace; }

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<GUIZvetsujHodnotu>& f);
    static void Bind(pf::Methods<GUIZvetsujHodnotu>& m);

private:
    pf::Routine Cekej();
    std::string Formatuj(float hodnota) const;

    float cisloPocitadlo = 0.f;   // the shown value
    float cisloAnimace = 0.f;     // the bar's value
    bool cekaniSpoustec = false;  // still waiting after creation
    bool nastavenaPocatecni = false;
};

inline constexpr pf::EnumEntry<GUIZvetsujHodnotu::PocetDesetinnychMist> kZvetsujDesetinnychMistNames[] = {
    {"_0", GUIZvetsujHodnotu::PocetDesetinnychMist::_0},
    {"_1", GUIZvetsujHodnotu::PocetDesetinnychMist::_1},
    {"_2", GUIZvetsujHodnotu::PocetDesetinnychMist::_2}};
constexpr std::span<const pf::EnumEntry<GUIZvetsujHodnotu::PocetDesetinnychMist>> EnumNames(
    GUIZvetsujHodnotu::PocetDesetinnychMist) {
    return kZvetsujDesetinnychMistNames;
}

inline constexpr pf::EnumEntry<GUIZvetsujHodnotu::Zvuk> kZvukPocitadlaNames[] = {
    {"BezZvuku", GUIZvetsujHodnotu::Zvuk::BezZvuku},
    {"Aktivuj", GUIZvetsujHodnotu::Zvuk::Aktivuj},
    {"Deaktivuj", GUIZvetsujHodnotu::Zvuk::Deaktivuj}};
constexpr std::span<const pf::EnumEntry<GUIZvetsujHodnotu::Zvuk>> EnumNames(GUIZvetsujHodnotu::Zvuk) {
    return kZvukPocitadlaNames;
}

}  // namespace pondhop
