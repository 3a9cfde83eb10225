#pragma once
// Keeps the best score of one level in the tamper-evident preference store
// under a key made at creation (see `Uloziste`), and the pending-submission
// flag (key + "_odesli", plain store, 1 = not yet sent to the leaderboard).
// At level end it compares the new score with the stored best and writes the
// end-screen texts: the score just achieved, the best score and a message.
//
// Whether higher or lower is better is `nastaveni.typ`. A best of exactly 0
// counts as no best. Scores are kept with `nastaveni.desetinnychMist` decimal
// places, rounded half to even, and shown fixed-point with that many places.
// In every label "<br>" becomes a line break.

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUIZvetsujHodnotu;
class GUILokalizaceText;

enum class NejlepsiSkoreTyp : int32_t { VetsiJeLepsi = 0, MensiJeLepsi = 1 };
inline constexpr pf::EnumEntry<NejlepsiSkoreTyp> kNejlepsiSkoreTypNames[] = {
    {"VetsiJeLepsi", NejlepsiSkoreTyp::VetsiJeLepsi}, {"MensiJeLepsi", NejlepsiSkoreTyp::MensiJeLepsi}};
constexpr std::span<const pf::EnumEntry<NejlepsiSkoreTyp>> EnumNames(NejlepsiSkoreTyp) {
    return kNejlepsiSkoreTypNames;
}

// How the storage key is made. `LevelManager` takes the current level
// record's key + "_skore"; without the level records it leaves `klic` as set.
enum class GenerovaniKlice : int32_t { Vypnuto = 0, Obecne = 1, LevelManager = 2 };
inline constexpr pf::EnumEntry<GenerovaniKlice> kGenerovaniKliceNames[] = {
    {"Vypnuto", GenerovaniKlice::Vypnuto},
    {"Obecne", GenerovaniKlice::Obecne},
    {"LevelManager", GenerovaniKlice::LevelManager}};
constexpr std::span<const pf::EnumEntry<GenerovaniKlice>> EnumNames(GenerovaniKlice) {
    return kGenerovaniKliceNames;
}

class NejlepsiSkoreManager : public pf::Component {
public:
    struct Nastaveni {
        NejlepsiSkoreTyp typ = NejlepsiSkoreTyp::VetsiJeLepsi;
        int32_t desetinnychMist = 0;  // decimal places kept and stored, 0 = whole numbers
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    struct Obecne {
        bool nazevSceny = true;          // start the key with the active scene's name
        std::string postfix = "_skore";  // appended to the key
        static void Reflect(pf::Fields<Obecne>& f);
    };
    struct Uloziste {
        GenerovaniKlice generovani = GenerovaniKlice::Vypnuto;
        Obecne obecne;
        std::string klic = "nejlepsiSkore";  // replaced at creation unless `Vypnuto`
        static void Reflect(pf::Fields<Uloziste>& f);
    };
    // The best score in the HUD during play.
    struct Hra {
        std::string napis = "YOUR BEST<br>";  // label before the value
        pf::Ref<pf::Text> text;
        pf::Ref<GUILokalizaceText> lokalizace;  // translator of `napis`
        static void Reflect(pf::Fields<Hra>& f);
    };
    // Translators of the end-screen messages (each may be empty).
    struct LokalizaceDohrano {
        pf::Ref<GUILokalizaceText> napis;
        pf::Ref<GUILokalizaceText> zadne;
        pf::Ref<GUILokalizaceText> prekonano;
        static void Reflect(pf::Fields<LokalizaceDohrano>& f);
    };
    // The best score and the messages on the end screen.
    struct DohranoNejlepsi {
        bool autoNacti = false;  // show the best when the level starts
        bool aditivni = false;   // append to `text` instead of replacing it
        pf::Ref<pf::Text> text;
        std::string napis = "BEST<br>";                // label before the value
        std::string barvaHodnoty;                      // rich-text colour of the value; "" = no colour tag
        std::string zadne = "NO BEST";                 // there was no best before
        std::string prekonano = "NEW BEST SCORE<br>";  // the best was beaten (no value follows)
        LokalizaceDohrano lokalizace;
        static void Reflect(pf::Fields<DohranoNejlepsi>& f);
    };
    struct NejlepsiSkore {
        Hra hra;
        DohranoNejlepsi dohrano;
        static void Reflect(pf::Fields<NejlepsiSkore>& f);
    };
    // The score just achieved on the end screen.
    struct DohranoSoucasne {
        std::string napis = "YOUR SCORE<br>";
        pf::Ref<pf::Text> text;
        // Without `text`: a counting number gets `napis` as its label and the
        // rounded score, truncated to a whole number, as its target.
        pf::Ref<GUIZvetsujHodnotu> zvetsuj;
        pf::Ref<GUILokalizaceText> lokalizace;  // translator of `napis`
        static void Reflect(pf::Fields<DohranoSoucasne>& f);
    };
    struct SoucasneSkore {
        DohranoSoucasne dohrano;
        static void Reflect(pf::Fields<SoucasneSkore>& f);
    };

    std::string popis;  // designer's label
    Nastaveni nastaveni;
    Uloziste uloziste;
    NejlepsiSkore nejlepsiSkore;
    SoucasneSkore soucasneSkore;

    // The stored best, read from the store now and rounded to the kept
    // places; 0 when there is none.
    float VratNejlepsiSkore() const;
    // The best read at creation.
    float VratNejlepsiSkoreCache() const { return nejlepsiSkoreHodnota; }
    // Evaluates a finished level: writes the end-screen texts and stores
    // `skore` when there was no best yet (logs "NSM: zadny predchozi rekord")
    // or it beats the best read from the store now (logs "NSM: padl novy
    // rekord"). True only when an existing best was beaten; equal is not better.
    bool ZapisNejlepsiSkore(float skore);
    bool ZapisNejlepsiSkore(int skore);
    // Older names of ZapisNejlepsiSkore; they log that first.
    bool PorovnejNejlepsiSkore(float skore);
    bool PorovnejNejlepsiSkore(int skore);
    // Whether `skore` beats the best read at creation (false when that is 0).
    bool PadloNejlepsiSkore(float skore) const;
    // Writes the stored best into the end-screen text (when set): replaced or,
    // with `aditivni`, appended; no best empties it (left alone with `aditivni`).
    void VypisNejlepsiSkore();
    // Sets the pending-submission flag and stores `skore` as the best (as a
    // float with decimal places, else truncated toward zero).
    void NastavNejlepsiSkore(float skore);
    // The end-screen label followed by `skore` with the kept places, coloured
    // by `barvaHodnoty` when that is set.
    std::string VratFormatovaneNejlepsiSkore(float skore) const;
    // `text` translated by `lokalizace`, or `text` itself without a translator.
    static std::string Lokalizace(const std::string& text, const GUILokalizaceText* lokalizace);
    // Half to even, `pocetMist` places (0..20).
    static float Zaokrouhli(float hodnota, int pocetMist);

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<NejlepsiSkoreManager>& f);
    static void Bind(pf::Methods<NejlepsiSkoreManager>& m);

private:
    std::string Hodnota(float skore) const;
    void ZapisDohrano(const std::string& zprava);

    float nejlepsiSkoreHodnota = 0.f;
};

}  // namespace pondhop
