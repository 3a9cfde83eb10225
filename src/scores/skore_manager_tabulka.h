#pragma once
// An in-game leaderboard table: loads a SkoreManager table's entries through
// OculusManager (after this scene's submission of that table has finished, or
// 10 s of real time) and fills the name and score texts and the avatar images.
// Names are cut to `maximalniDelka` characters, optionally upper-cased and
// ranked; '<' and '>' in names are replaced by look-alikes so a name cannot
// change the rich text.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class SkoreManagerTabulka : public pf::Component {
public:
    enum class TypHracu : int32_t { None = 0, Friends = 1 };
    enum class Tabulka : int32_t { Top = 0, CenteredOrTop = 1 };

    struct NastaveniTabulky {
        int32_t indexTabulky = 0;
        static void Reflect(pf::Fields<NastaveniTabulky>& f);
    };
    struct Oculus {
        TypHracu filterType = TypHracu::None;
        Tabulka startAt = Tabulka::Top;
        static void Reflect(pf::Fields<Oculus>& f);
    };
    struct Nacteni {
        bool aktivni = false;  // load when first enabled
        int32_t pocetHracu = 10;
        bool skorePoslanoCekej = true;  // wait for this scene's submission of the table first
        bool vynutNacteni = true;       // reload even when already loaded
        Oculus oculus;
        static void Reflect(pf::Fields<Nacteni>& f);
    };
    struct Jmeno {
        bool aktivni = true;
        bool poradiHrace = true;  // prefix the rank and ". "
        bool toUpper = true;
        int32_t maximalniDelka = 14;  // characters
        pf::Ref<pf::Text> text;
        static void Reflect(pf::Fields<Jmeno>& f);
    };
    struct Skore {
        bool aktivni = true;
        pf::Ref<pf::Text> text;
        static void Reflect(pf::Fields<Skore>& f);
    };
    struct Avatar {
        bool aktivni = true;
        std::vector<pf::Ref<pf::RawImage>> ikonka;  // one per row
        static void Reflect(pf::Fields<Avatar>& f);
    };
    struct Vyplneni {
        bool aktivni = true;
        int32_t pocetHracu = 10;  // rows shown
        Jmeno jmeno;
        Skore skore;
        Avatar avatar;
        static void Reflect(pf::Fields<Vyplneni>& f);
    };

    std::string popis;
    NastaveniTabulky nastaveni;
    Nacteni nacteni;
    Vyplneni vyplneni;

    void ProvedNacteniTabulky();   // load, then fill
    void ProvedVyplneniTabulky();  // fill only

    // A name as a row shows it: cut, upper-cased, markup characters replaced.
    static std::string UpravJmeno(const std::string& jmeno, int maximalniDelka, bool toUpper);

    void OnStart() override;
    static void Reflect(pf::Fields<SkoreManagerTabulka>& f);
    static void Bind(pf::Methods<SkoreManagerTabulka>& m);

private:
    pf::Routine Nacti();
    pf::Routine Vypln();
};

inline constexpr pf::EnumEntry<SkoreManagerTabulka::TypHracu> kTypHracuNames[] = {
    {"None", SkoreManagerTabulka::TypHracu::None}, {"Friends", SkoreManagerTabulka::TypHracu::Friends}};
constexpr std::span<const pf::EnumEntry<SkoreManagerTabulka::TypHracu>> EnumNames(
    SkoreManagerTabulka::TypHracu) {
    return kTypHracuNames;
}
inline constexpr pf::EnumEntry<SkoreManagerTabulka::Tabulka> kTabulkaStartNames[] = {
    {"Top", SkoreManagerTabulka::Tabulka::Top},
    {"CenteredOrTop", SkoreManagerTabulka::Tabulka::CenteredOrTop}};
constexpr std::span<const pf::EnumEntry<SkoreManagerTabulka::Tabulka>> EnumNames(
    SkoreManagerTabulka::Tabulka) {
    return kTabulkaStartNames;
}

}  // namespace pondhop
