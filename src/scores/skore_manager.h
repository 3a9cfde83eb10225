#pragma once
// The leaderboard tables of the game services: score submission (one routine
// per table, waiting up to about 10 s for the sign-in), one-time or repeated
// deletion of stored best scores at creation, the request to show the
// service's leaderboard screen, and the per-table player lists that
// OculusManager fills and SkoreManagerTabulka shows.
//
// A table submits the best stored under `klicSkore` in the tamper-evident store
// while its plain flag `klicSkore` + "_odesli" is 1; a successful write resets
// the flag to 0 (only while the stored best still converts to the value sent).
// `skorePoslano` turns true at every end of a submission and false at every
// scene load.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/services/web.h"

namespace pondhop {

class SkoreManager : public pf::Component, public pf::Singleton<SkoreManager> {
public:
    // How the stored best becomes the submitted whole number.
    enum class PocetDesetinnychMist : int32_t {
        Zadne = 0,            // stored whole, sent as is
        Jedno = 1,            // stored as float, sent × 10
        Dve = 2,              // stored as float, sent × 100
        Tri = 3,              // stored as float, sent × 1000
        CasFloatAndroid = 4,  // a time stored as float (s), sent in ms
        CasIntAndroid = 5,    // a time stored whole (s), sent in ms
    };

    // One leaderboard row.
    struct Hrac {
        std::string jmeno;
        std::string skore;      // decimal digits
        pf::WebTexture avatar;  // empty until downloaded (or when none came)
        bool avatarNacten = false;
    };

    // One leaderboard.
    struct NejlepsiSkore {
        std::string popisTabulky = "Jak daleko doletel";  // label in log lines
        std::string idTabulkyAndroid = "<off>";
        std::string idTabulkyIphone = "<off>";
        std::string idOculus = "<off>";  // board name on the headset store
        std::string klicSkore = "nejlepsiSkore";
        PocetDesetinnychMist pocetDesetinnychMist = PocetDesetinnychMist::Zadne;
        int32_t maximalniSkore = 0;  // higher values are not sent; 0 = no limit
        bool mensiJeLepsi = false;   // a time board: the headset store ranks the lowest first
        pf::SceneEvent metodaSeznamHracuNacten;

        std::vector<Hrac> seznamHracu;
        bool nacitamTabulku = false;  // a load is in progress
        bool skorePoslano = false;    // this scene's submission has finished

        bool SeznamHracuNacten() const { return seznamHracuNacten; }
        // True runs `metodaSeznamHracuNacten` first; false clears the list.
        void SetSeznamHracuNacten(bool nacten);

        static void Reflect(pf::Fields<NejlepsiSkore>& f);

    private:
        bool seznamHracuNacten = false;
    };

    struct SmazVzdy {
        bool aktivni = false;       // delete at every start instead of once
        bool jenomPoslane = false;  // with `aktivni`: only scores already sent
        static void Reflect(pf::Fields<SmazVzdy>& f);
    };
    // A deletion rule for stored best scores; a one-time rule is remembered
    // under "SkoreManager_mazani_" + `klic`.
    struct MazaniNastaveni {
        std::string popis;
        std::string klic;
        SmazVzdy smazVzdy;
        std::vector<int32_t> indexTabulky;
        static void Reflect(pf::Fields<MazaniNastaveni>& f);
    };
    // Editor test data; not used by the game.
    struct DebugNastaveni {
        bool vypisHracu = false;
        int32_t prazdnaTabulka = 5;
        int32_t neuplnaTabulka = 5;
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    bool pouzijSpoustecPoslani = true;  // send a table only while its "_odesli" flag is 1
    std::vector<NejlepsiSkore> nejlepsiSkore;
    std::vector<MazaniNastaveni> mazani;
    DebugNastaveni debug;

    // Submits every table (with force, whatever their flags).
    void PosliSkore(bool vynutPoslani);
    // Submits one table without force.
    void PosliSkore(int vynutIndex);
    // `vynutIndex` -1 = every table; a non-zero `vynutSkore` is sent instead of the stored best.
    void PosliSkore(float vynutSkore, int vynutIndex, bool vynutPoslani);

    // Shows one leaderboard, or all of them, once signed in (0.5 s checks, 40 at most).
    void ZobrazSkore(int indexTabulky);
    void ZobrazSkoreVsechna();

    // May a load of table `indexTabulky` start now; true marks it loading.
    // With `vynutNacteni` a loaded list is cleared first.
    bool TestNacteni(int indexTabulky, bool vynutNacteni);

    // The board id of this platform for a table: the headset store's name on
    // Oculus headsets, the iOS or Android id on those, "" elsewhere.
    static const std::string& IdTabulky(const NejlepsiSkore& tabulka);
    // The stored best of a table converted by `pocetDesetinnychMist`, truncated.
    static int64_t PrevedeneSkore(const NejlepsiSkore& tabulka);

    NejlepsiSkore* Tabulka(int index);

    void OnCreate() override;
    static void Reflect(pf::Fields<SkoreManager>& f);
    static void Bind(pf::Methods<SkoreManager>& m);

private:
    void ProvedMazani();
    pf::Routine PosliTabulku(int index, float vynutSkore, bool vynutPoslani);
    pf::Routine Zobraz(bool vsechna);
};

inline constexpr pf::EnumEntry<SkoreManager::PocetDesetinnychMist> kSkoreDesetinnychMistNames[] = {
    {"Zadne", SkoreManager::PocetDesetinnychMist::Zadne},
    {"Jedno", SkoreManager::PocetDesetinnychMist::Jedno},
    {"Dve", SkoreManager::PocetDesetinnychMist::Dve},
    {"Tri", SkoreManager::PocetDesetinnychMist::Tri},
    {"CasFloatAndroid", SkoreManager::PocetDesetinnychMist::CasFloatAndroid},
    {"CasIntAndroid", SkoreManager::PocetDesetinnychMist::CasIntAndroid}};
constexpr std::span<const pf::EnumEntry<SkoreManager::PocetDesetinnychMist>> EnumNames(
    SkoreManager::PocetDesetinnychMist) {
    return kSkoreDesetinnychMistNames;
}

}  // namespace pondhop
