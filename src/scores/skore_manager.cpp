/*
 * Sends stored best scores to the platform's leaderboard service and decides when a table's player
 * list may be loaded. The PosliSkore overloads narrow down to one, which starts a PosliTabulku
 * routine per table; that routine waits for the sign-in, picks the board id, converts the stored
 * value, writes it and waits for the answer. Routines and callers meet in the flags of each
 * NejlepsiSkore entry: `skorePoslano` ends the wait in SkoreManagerTabulka, and `nacitamTabulku`
 * keeps a second unforced load from starting. Deletion rules run at creation, before this object
 * submits anything.
 */
#include "scores/skore_manager.h"

#include <cmath>
#include <memory>

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/services/social.h"
#include "platform/services/store_service.h"
#include "scores/herni_sluzby_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// Equals the default ids in the header, so a table whose id was left alone is neither sent nor
// loaded on that platform.
const std::string kVypnuto = "<off>";
// IdTabulky returns a reference, so its empty result needs an object that outlives the call.
const std::string kZadneId;

// The count is tested after each wait, so the routine gives up when the tenth wait ends: 10 > 9,
// after about 10 s.
constexpr int kPokusuPrihlaseniPoslani = 9;     // 1 s apart
// The count is tested before each wait, so 40 waits of 0.5 s pass, about 20 s, before giving up.
constexpr int kPokusuPrihlaseniZobrazeni = 40;  // 0.5 s apart

// Key of the "still to be sent" flag: "nejlepsiSkore" gives "nejlepsiSkore_odesli". The flag lives
// in the plain prefs, the score itself in the secure ones.
std::string Odesli(const std::string& klic) {
    return klic + "_odesli";
}

// The answer of one service write, shared by its callback and the waiting routine.
struct Odpoved {
    // Kept apart from `uspech` so that a failed write still ends the wait.
    bool hotovo = false;
    bool uspech = false;
};
}  // namespace

// The list must be complete before this is called with true, because SkoreManagerTabulka reads the
// rows as soon as the flag is set. The flag changes last, so a handler run by the event still sees
// SeznamHracuNacten() as false.
void SkoreManager::NejlepsiSkore::SetSeznamHracuNacten(bool nacten) {
    if (nacten) {
        metodaSeznamHracuNacten.Invoke();
    } else {
        seznamHracu.clear();
    }
    seznamHracuNacten = nacten;
}

// Only the settings are registered. The player list and the progress flags are left out and begin
// from their initialisers.
void SkoreManager::NejlepsiSkore::Reflect(pf::Fields<NejlepsiSkore>& f) {
    f.Add("popisTabulky", &NejlepsiSkore::popisTabulky)
        .Add("idTabulkyAndroid", &NejlepsiSkore::idTabulkyAndroid)
        .Add("idTabulkyIphone", &NejlepsiSkore::idTabulkyIphone)
        .Add("idOculus", &NejlepsiSkore::idOculus)
        .Add("klicSkore", &NejlepsiSkore::klicSkore)
        .Add("pocetDesetinnychMist", &NejlepsiSkore::pocetDesetinnychMist)
        .Add("maximalniSkore", &NejlepsiSkore::maximalniSkore)
        .Add("mensiJeLepsi", &NejlepsiSkore::mensiJeLepsi)
        .Add("metodaSeznamHracuNacten", &NejlepsiSkore::metodaSeznamHracuNacten);
}

void SkoreManager::SmazVzdy::Reflect(pf::Fields<SmazVzdy>& f) {
    f.Add("aktivni", &SmazVzdy::aktivni).Add("jenomPoslane", &SmazVzdy::jenomPoslane);
}

void SkoreManager::MazaniNastaveni::Reflect(pf::Fields<MazaniNastaveni>& f) {
    f.Add("popis", &MazaniNastaveni::popis)
        .Add("klic", &MazaniNastaveni::klic)
        .Add("smazVzdy", &MazaniNastaveni::smazVzdy)
        .Add("indexTabulky", &MazaniNastaveni::indexTabulky);
}

void SkoreManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("vypisHracu", &DebugNastaveni::vypisHracu)
        .Add("prazdnaTabulka", &DebugNastaveni::prazdnaTabulka)
        .Add("neuplnaTabulka", &DebugNastaveni::neuplnaTabulka);
}

void SkoreManager::Reflect(pf::Fields<SkoreManager>& f) {
    f.Add("pouzijSpoustecPoslani", &SkoreManager::pouzijSpoustecPoslani)
        .Add("nejlepsiSkore", &SkoreManager::nejlepsiSkore)
        .Add("mazani", &SkoreManager::mazani)
        .Add("debug", &SkoreManager::debug);
}

// The casts choose between overloads that share a name. The bool overload is bound under a name of
// its own so that both can be told apart by string.
void SkoreManager::Bind(pf::Methods<SkoreManager>& m) {
    m.Add("PosliSkore", static_cast<void (SkoreManager::*)(int)>(&SkoreManager::PosliSkore))
        .Add("PosliVsechnaSkore", static_cast<void (SkoreManager::*)(bool)>(&SkoreManager::PosliSkore))
        .Add("ZobrazSkore", &SkoreManager::ZobrazSkore)
        .Add("ZobrazSkoreVsechna", &SkoreManager::ZobrazSkoreVsechna);
}

void SkoreManager::OnCreate() {
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
    for (const NejlepsiSkore& t : nejlepsiSkore) {
        // Tables without a headset board, whether switched off or left empty, are not defined in
        // the store.
        if (t.idOculus != kVypnuto && !t.idOculus.empty()) {
            pf::StoreService::DefineBoard(t.idOculus, t.mensiJeLepsi);
        }
    }
    ProvedMazani();
    // Clearing the flag at each scene load makes a table in the new scene wait for a new
    // submission. Loaded player lists and their flags are left as they are.
    pf::SceneManager::OnSceneLoaded(*this, [this](const pf::SceneInfo&) {
        for (NejlepsiSkore& t : nejlepsiSkore) {
            t.skorePoslano = false;
        }
    });
}

// Returns nullptr and logs for an index out of range. The pointer goes into the vector, so adding
// or removing tables would invalidate it.
SkoreManager::NejlepsiSkore* SkoreManager::Tabulka(int index) {
    if (index < 0 || index >= static_cast<int>(nejlepsiSkore.size())) {
        pf::Log("<color=red>SM: tabulka " + std::to_string(index) + " neexistuje (" +
                std::to_string(nejlepsiSkore.size()) + " tabulek)</color>");
        return nullptr;
    }
    return &nejlepsiSkore[static_cast<size_t>(index)];
}

// Each rule works in one of three ways: once, at every creation, or at every creation but only for
// scores with nothing left to send. One-time rules that share a `klic` also share the marker, so
// after the first has run the others are skipped.
void SkoreManager::ProvedMazani() {
    for (const MazaniNastaveni& pravidlo : mazani) {
        const std::string provedeno = "SkoreManager_mazani_" + pravidlo.klic;
        if (!pravidlo.smazVzdy.aktivni && pf::Prefs().GetInt(provedeno, 0) != 0) {
            continue;
        }
        for (int index : pravidlo.indexTabulky) {
            const NejlepsiSkore* t = Tabulka(index);
            if (!t) {
                // Unused
                continue;
            }
            const std::string& k = t->klicSkore;
            if (!pravidlo.smazVzdy.aktivni) {
                pf::SecurePrefs().DeleteKey(k);
                // The flag goes with the score, so a deleted best does not stay marked as waiting
                // to be sent.
                pf::Prefs().SetInt(Odesli(k), 0);
                pf::Log("SM: Mazu tabulky jednou [" + k + "]");
            } else if (!pravidlo.smazVzdy.jenomPoslane) {
                pf::SecurePrefs().DeleteKey(k);
                pf::Prefs().SetInt(Odesli(k), 0);
                // Reached with `aktivni` set and `jenomPoslane` clear: the score goes even if it
                // was never sent.
                pf::Log("SM: Mazu tabulky vzdy [" + k + "]");
            } else if (pf::Prefs().GetInt(Odesli(k), 0) == 0) {
                // A flag of 0 means sent or never marked, since a missing key also reads as 0. A
                // score whose flag is 1 is kept until its submission succeeds.
                pf::SecurePrefs().DeleteKey(k);
                pf::Log("SM: Mazu poslane tabulky vzdy [" + k + "]");
            }
        }
        if (!pravidlo.smazVzdy.aktivni) {
            // Written after the loop and even if some indices did not exist, so a one-time rule is
            // not tried again for them.
            pf::Prefs().SetInt(provedeno, 1);
        }
    }
}

const std::string& SkoreManager::IdTabulky(const NejlepsiSkore& tabulka) {
    // Tested before the platform switch, so a headset that reports itself as Android still gets
    // its own board name.
    if (VR_System::MamOculus()) {
        return tabulka.idOculus;
    }
    switch (pf::Device().platform) {
        case pf::RuntimePlatform::IPhone:
        case pf::RuntimePlatform::TvOS:
            return tabulka.idTabulkyIphone;
        case pf::RuntimePlatform::Android:
            return tabulka.idTabulkyAndroid;
        default:
            return kZadneId;
    }
}

int64_t SkoreManager::PrevedeneSkore(const NejlepsiSkore& tabulka) {
    const std::string& k = tabulka.klicSkore;
    const auto zFloatu = [&k](double nasobek) {
        // Widened to double before scaling, and the fraction is then cut off: 2.75 with one
        // decimal place gives 27.5 and is sent as 27. Infinity and NaN become 0, because
        // converting them to an integer is undefined.
        const double hodnota = static_cast<double>(pf::SecurePrefs().GetFloat(k, 0.f)) * nasobek;
        return std::isfinite(hodnota) ? static_cast<int64_t>(std::trunc(hodnota)) : int64_t{0};
    };
    switch (tabulka.pocetDesetinnychMist) {
        case PocetDesetinnychMist::Zadne:
            return pf::SecurePrefs().GetInt(k, 0);
        case PocetDesetinnychMist::Jedno:
            return zFloatu(10.0);
        case PocetDesetinnychMist::Dve:
            return zFloatu(100.0);
        case PocetDesetinnychMist::Tri:
        case PocetDesetinnychMist::CasFloatAndroid:
            return zFloatu(1000.0);
        case PocetDesetinnychMist::CasIntAndroid:
            // Widened before the multiplication: 75 s gives 75000, and 3000000 s gives 3000000000,
            // which would overflow 32 bits.
            return int64_t{pf::SecurePrefs().GetInt(k, 0)} * 1000;
    }
    // Reached only by a value outside the enum; PosliTabulku treats 0 as nothing to send.
    return 0;
}

void SkoreManager::PosliSkore(bool vynutPoslani) {
    PosliSkore(0.f, -1, vynutPoslani);
}

void SkoreManager::PosliSkore(int vynutIndex) {
    // Rejected here because -1 means every table in the overload below.
    if (vynutIndex < 0) {
        pf::Log("<color=red>SM: tabulka " + std::to_string(vynutIndex) + " neexistuje</color>");
        return;
    }
    // A forced score of 0 stands for "use the stored best".
    PosliSkore(0.f, vynutIndex, false);
}

void SkoreManager::PosliSkore(float vynutSkore, int vynutIndex, bool vynutPoslani) {
    if (vynutIndex == -1) {
        for (size_t i = 0; i < nejlepsiSkore.size(); ++i) {
            // Each table gets its own routine, so a slow or failed write does not hold up the
            // others.
            StartRoutine(PosliTabulku(static_cast<int>(i), vynutSkore, vynutPoslani));
        }
    } else if (Tabulka(vynutIndex)) {
        StartRoutine(PosliTabulku(vynutIndex, vynutSkore, vynutPoslani));
    }
}

// Expects an index already checked by PosliSkore. Each way out sets `skorePoslano`, including
// those that send nothing, since SkoreManagerTabulka waits for the end of the attempt and not for
// its success.
pf::Routine SkoreManager::PosliTabulku(int index, float vynutSkore, bool vynutPoslani) {
    for (int pokusy = 1; !HerniSluzbyManager::prihlasen; ++pokusy) {
        co_await pf::WaitRealSeconds{1.f};
        if (pokusy > kPokusuPrihlaseniPoslani) {
            pf::Log("SM: Nemohl jsem se dlouho prihlasit, prerusuji posilani skore ...");
            nejlepsiSkore[static_cast<size_t>(index)].skorePoslano = true;
            co_return;
        }
    }
    // The list of tables does not change after loading, so the index stays valid.
    NejlepsiSkore& t = nejlepsiSkore[static_cast<size_t>(index)];
    const std::string id = IdTabulky(t);
    if (id == kVypnuto) {
        t.skorePoslano = true;
        co_return;
    }
    // Force skips only this flag test; the switched-off id, the zero value and the upper limit
    // still stop the submission.
    if (pouzijSpoustecPoslani && !vynutPoslani && pf::Prefs().GetInt(Odesli(t.klicSkore), 0) != 1) {
        t.skorePoslano = true;
        pf::Log("SM: Spoustec poslani nebyl aktivovan [" + std::to_string(index) + "]");
        co_return;
    }
    int64_t hodnota = 0;
    if (vynutSkore != 0.f) {
        // A forced score is truncated but not scaled by the table's decimal places: 42.9 is sent
        // as 42.
        hodnota = static_cast<int64_t>(std::trunc(static_cast<double>(vynutSkore)));
        pf::Log("SM: [Vynucene skore] " + std::to_string(hodnota));
    } else {
        hodnota = PrevedeneSkore(t);
        pf::Log("SM: [Nejlepsi skore] " + std::to_string(hodnota));
    }
    // Zero also covers a best that was never stored. The limit rejects only larger values: with
    // 500, a score of 500 is still sent.
    if (hodnota == 0 || (t.maximalniSkore != 0 && hodnota > t.maximalniSkore)) {
        t.skorePoslano = true;
        pf::Log("SM: Zadna hodnota pro: " + t.popisTabulky);
        co_return;
    }

    const bool oculus = VR_System::MamOculus();
    // The callback holds its own share, so an answer that arrives after the routine is gone still
    // has somewhere to be written.
    auto odpoved = std::make_shared<Odpoved>();
    if (oculus) {
        pf::StoreService::WriteLeaderboardEntry(id, hodnota, pf::LeaderboardWrite::KeepBetter,
                                                [odpoved](const pf::Status& status, bool) {
                                                    odpoved->hotovo = true;
                                                    odpoved->uspech = status.ok;
                                                });
    } else {
        pf::Social::ReportScore(hodnota, id, [odpoved](bool uspech) {
            odpoved->hotovo = true;
            odpoved->uspech = uspech;
        });
    }
    const Odpoved* cekam = odpoved.get();
    // The callback may already have run inside the call above, in which case there is nothing to
    // wait for.
    if (!cekam->hotovo) {
        co_await pf::WaitUntil{[cekam] { return cekam->hotovo; }};
    }
    t.skorePoslano = true;
    // The "_odesli" flag stays at 1 after a failure, so a later submission tries again.
    if (!cekam->uspech) {
        pf::Log(oculus ? "SM(Oculus): Chyba, skore nebylo poslano" : "SM: Chyba, skore nebylo poslano");
        co_return;
    }
    // A newer best stored while the write was on its way is still to be sent.
    if (vynutSkore == 0.f && PrevedeneSkore(t) == hodnota) {
        // If 120 was sent and 150 was stored meanwhile, the values differ and the flag stays at 1.
        // A forced score leaves the flag alone, as it says nothing about the stored best.
        pf::Prefs().SetInt(Odesli(t.klicSkore), 0);
    }
    pf::Log("SM: Nove skore poslano: " + t.popisTabulky + ": " + std::to_string(hodnota));
}

void SkoreManager::ZobrazSkore(int indexTabulky) {
    if (const NejlepsiSkore* t = Tabulka(indexTabulky)) {
        pf::Log("SM: Zobrazuji: " + t->popisTabulky);
        StartRoutine(Zobraz(false));
    }
}

void SkoreManager::ZobrazSkoreVsechna() {
    pf::Log("SM: Zobrazuji vsechna skore");
    StartRoutine(Zobraz(true));
}

pf::Routine SkoreManager::Zobraz(bool vsechna) {
    if (!HerniSluzbyManager::prihlasen) {
        pf::Log("SM: Nebylo prihlaseno, prihlasuji");
        // Sign-in is requested once; the loop below only watches for its result, and does so even
        // without a HerniSluzbyManager.
        if (HerniSluzbyManager* sluzby = HerniSluzbyManager::instance.Get()) {
            sluzby->Prihlaseni();
        }
    }
    for (int kontroly = 0; !HerniSluzbyManager::prihlasen; ++kontroly) {
        if (kontroly >= kPokusuPrihlaseniZobrazeni) {
            pf::Log("SM: Nemohl jsem se dlouho prihlasit, prerusuji ...");
            co_return;
        }
        co_await pf::WaitRealSeconds{0.5f};
    }
    // The service shows every board on one screen; a single board has no screen of its own.
    if (vsechna) {
        pf::Social::ShowLeaderboardUI();
    }
}

// Not a pure test: true has already reserved the table through `nacitamTabulku`, so the caller is
// expected to start the load. Further unforced calls return false while that mark stands.
bool SkoreManager::TestNacteni(int indexTabulky, bool vynutNacteni) {
    NejlepsiSkore* t = Tabulka(indexTabulky);
    if (!t) {
        return false;
    }
    if (vynutNacteni) {
        // Empties the list and withdraws the loaded flag, so a fill that starts now waits for the
        // new rows. Dropping the loading mark as well lets a forced call pass the check below.
        t->SetSeznamHracuNacten(false);
        t->nacitamTabulku = false;
    } else if (t->SeznamHracuNacten()) {
        return false;
    }
    if (t->nacitamTabulku) {
        pf::Log("SM: " + t->popisTabulky + " tabulka se jeste nacita");
        return false;
    }
    // Checked before the table is marked, so a switched-off board is not left looking as if it
    // were loading.
    if (IdTabulky(*t) == kVypnuto) {
        return false;
    }
    t->nacitamTabulku = true;
    return true;
}

}  // namespace pondhop
