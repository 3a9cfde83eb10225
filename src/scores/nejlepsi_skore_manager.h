#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// Keeps the best score of one level in the tamper-evident preference store
// under a key made at creation (see `Uloziste`), and the pending-submission
// flag (key + "_odesli", plain store, 1 = not yet sent).

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace pondhop {

enum class NejlepsiSkoreTyp : int32_t { VetsiJeLepsi = 0, MensiJeLepsi = 1 };
inline constexpr pf::EnumEntry<NejlepsiSkoreTyp> kNejlepsiSkoreTypNames[] = {
    {"VetsiJeLepsi", NejlepsiSkoreTyp::VetsiJeLepsi}, {"MensiJeLepsi", NejlepsiSkoreTyp::MensiJeLepsi}};
constexpr std::span<const pf::EnumEntry<NejlepsiSkoreTyp>> EnumNames(NejlepsiSkoreTyp) { return kNejlepsiSkoreTypNames; }

// How the storage key is made. `LevelManager` needs the level records; until
// they exist it leaves `klic` as set.
enum class GenerovaniKlice : int32_t { Vypnuto = 0, Obecne = 1, LevelManager = 2 };
inline constexpr pf::EnumEntry<GenerovaniKlice> kGenerovaniKliceNames[] = {
    {"Vypnuto", GenerovaniKlice::Vypnuto}, {"Obecne", GenerovaniKlice::Obecne},
    {"LevelManager", GenerovaniKlice::LevelManager}};
constexpr std::span<const pf::EnumEntry<GenerovaniKlice>> EnumNames(GenerovaniKlice) { return kGenerovaniKliceNames; }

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
        std::string klic = "nejlepsiSkore";  // replaced at creation with `Obecne`
        static void Reflect(pf::Fields<Uloziste>& f);
    };

    Nastaveni nastaveni;
    Uloziste uloziste;

    // The stored best, read from the store now; 0 when there is none.
    float VratNejlepsiSkore() const;
    // Stores `skore` when there was no best yet or it beats the best by `typ`;
    // true only when an existing best was beaten.
    bool ZapisNejlepsiSkore(float skore);

    void OnCreate() override;
    static void Reflect(pf::Fields<NejlepsiSkoreManager>& f);

private:
    void NastavNejlepsiSkore(float skore);
};

}  // namespace pondhop
