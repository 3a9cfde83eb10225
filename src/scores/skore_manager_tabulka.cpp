/*
 * Fills the texts and images of an on-screen leaderboard in two routines. Nacti waits for the
 * level data and the score submission, asks OculusManager for the entries and then starts Vypln,
 * which waits for the list to be marked loaded and writes the rows. The two pass no data directly:
 * the rows and flags in SkoreManager's table connect them. Managers are looked up again after a
 * wait, because they may have disappeared in the meantime.
 */
#include "scores/skore_manager_tabulka.h"

#include <algorithm>

#include "levels/level_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "scores/oculus_manager.h"
#include "scores/skore_manager.h"
#include "ui/gui_lokalizace_manager.h"

namespace pondhop {

namespace {
// A submission that was never started in this scene would keep the table waiting for good.
constexpr double kNejdeleCekaniNaPoslani = 10.0;  // s of real time
}  // namespace

void SkoreManagerTabulka::NastaveniTabulky::Reflect(pf::Fields<NastaveniTabulky>& f) {
    f.Add("indexTabulky", &NastaveniTabulky::indexTabulky);
}
void SkoreManagerTabulka::Oculus::Reflect(pf::Fields<Oculus>& f) {
    f.Add("filterType", &Oculus::filterType).Add("startAt", &Oculus::startAt);
}
void SkoreManagerTabulka::Nacteni::Reflect(pf::Fields<Nacteni>& f) {
    f.Add("aktivni", &Nacteni::aktivni)
        .Add("pocetHracu", &Nacteni::pocetHracu)
        .Add("skorePoslanoCekej", &Nacteni::skorePoslanoCekej)
        .Add("vynutNacteni", &Nacteni::vynutNacteni)
        .Add("oculus", &Nacteni::oculus);
}
void SkoreManagerTabulka::Jmeno::Reflect(pf::Fields<Jmeno>& f) {
    f.Add("aktivni", &Jmeno::aktivni)
        .Add("poradiHrace", &Jmeno::poradiHrace)
        .Add("toUpper", &Jmeno::toUpper)
        .Add("maximalniDelka", &Jmeno::maximalniDelka)
        .Add("text", &Jmeno::text);
}
void SkoreManagerTabulka::Skore::Reflect(pf::Fields<Skore>& f) {
    f.Add("aktivni", &Skore::aktivni).Add("text", &Skore::text);
}
void SkoreManagerTabulka::Avatar::Reflect(pf::Fields<Avatar>& f) {
    f.Add("aktivni", &Avatar::aktivni).Add("ikonka", &Avatar::ikonka);
}
void SkoreManagerTabulka::Vyplneni::Reflect(pf::Fields<Vyplneni>& f) {
    f.Add("aktivni", &Vyplneni::aktivni)
        .Add("pocetHracu", &Vyplneni::pocetHracu)
        .Add("jmeno", &Vyplneni::jmeno)
        .Add("skore", &Vyplneni::skore)
        .Add("avatar", &Vyplneni::avatar);
}
void SkoreManagerTabulka::Reflect(pf::Fields<SkoreManagerTabulka>& f) {
    f.Add("popis", &SkoreManagerTabulka::popis)
        .Add("nastaveni", &SkoreManagerTabulka::nastaveni)
        .Add("nacteni", &SkoreManagerTabulka::nacteni)
        .Add("vyplneni", &SkoreManagerTabulka::vyplneni);
}
void SkoreManagerTabulka::Bind(pf::Methods<SkoreManagerTabulka>& m) {
    // The first entry loads and then fills if filling is active; the second fills from whatever
    // list is or becomes loaded.
    m.Add("ProvedNacteniTabulky", &SkoreManagerTabulka::ProvedNacteniTabulky)
        .Add("ProvedVyplneniTabulky", &SkoreManagerTabulka::ProvedVyplneniTabulky);
}

std::string SkoreManagerTabulka::UpravJmeno(const std::string& jmeno, int maximalniDelka, bool toUpper) {
    // A negative limit becomes 0 here instead of wrapping to a huge size_t. The cut comes first
    // and so applies to the original name: "Anna" with a limit of 3 becomes "Ann", then "ANN".
    std::string s = pf::Utf8Truncate(jmeno, maximalniDelka > 0 ? static_cast<size_t>(maximalniDelka) : 0);
    if (toUpper) {
        s = pf::ToUpperInvariant(s);
    }
    // Done last, so the cut has counted the player's own characters and not their replacements.
    return pf::ReplaceAll(pf::ReplaceAll(s, "<", "\u2039"), ">", "\u203A");
}

void SkoreManagerTabulka::OnStart() {
    if (nacteni.aktivni) {
        // Loading starts the fill itself, so the fill is started directly only when loading is
        // off; doing both would run two fills over the same texts.
        ProvedNacteniTabulky();
    } else if (vyplneni.aktivni) {
        ProvedVyplneniTabulky();
    }
}

void SkoreManagerTabulka::ProvedNacteniTabulky() {
    StartRoutine(Nacti());
}

void SkoreManagerTabulka::ProvedVyplneniTabulky() {
    StartRoutine(Vypln());
}

pf::Routine SkoreManagerTabulka::Nacti() {
    // Without a LevelManager there is nothing to wait for. The condition looks the instance up
    // each time, so its removal also ends the wait.
    if (LevelManager* lm = LevelManager::instance.Get(); lm && !lm->Init()) {
        co_await pf::WaitUntil{[] {
            const LevelManager* m = LevelManager::instance.Get();
            return !m || m->Init();
        }};
    }
    if (nacteni.skorePoslanoCekej) {
        const int index = nastaveni.indexTabulky;
        // Measured in real time, so a paused or slowed game clock does not stretch the limit.
        const double konec = pf::Time::RealTime() + kNejdeleCekaniNaPoslani;
        co_await pf::WaitUntil{[index, konec] {
            SkoreManager* sm = SkoreManager::instance.Get();
            const bool poslano = sm && index >= 0 && index < static_cast<int>(sm->nejlepsiSkore.size()) &&
                                 sm->nejlepsiSkore[static_cast<size_t>(index)].skorePoslano;
            // Ends on a finished submission, a missing SkoreManager or the deadline. An index
            // outside the table list never counts as finished and uses up the full 10 s.
            return poslano || !sm || pf::Time::RealTime() >= konec;
        }};
    } else {
        co_await pf::NextFrame{};
    }
    // Without an OculusManager the request is left out, but the fill below still starts and can
    // show a list that is already loaded.
    if (OculusManager* om = OculusManager::instance.Get()) {
        om->SeznamHracuNacti(nastaveni.indexTabulky, nacteni.pocetHracu,
                             nacteni.oculus.filterType == TypHracu::Friends ? pf::LeaderboardFilter::Friends
                                                                            : pf::LeaderboardFilter::All,
                             nacteni.oculus.startAt == Tabulka::CenteredOrTop
                                 ? pf::LeaderboardStart::CentredOnUser
                                 : pf::LeaderboardStart::Top,
                             nacteni.vynutNacteni);
    }
    // Started after the load request; an earlier start could find the previous list still marked
    // as loaded and show that.
    if (vyplneni.aktivni) {
        ProvedVyplneniTabulky();
    }
}

pf::Routine SkoreManagerTabulka::Vypln() {
    if (pf::Text* jmena = vyplneni.jmeno.text.Get()) {
        jmena->text = GUILokalizaceManager::LokalizaceSelfpromoLoading();
    }
    // Images stay hidden until their row's avatar has been dealt with, so unused rows show no
    // picture.
    for (const pf::Ref<pf::RawImage>& ikonka : vyplneni.avatar.ikonka) {
        if (pf::RawImage* obrazek = ikonka.Get()) {
            obrazek->SetEnabled(false);
        }
    }
    SkoreManager* sm = SkoreManager::instance.Get();
    // This check is what allows the later lookups to index the table list directly; they rely on
    // the list keeping its size.
    if (!sm || !sm->Tabulka(nastaveni.indexTabulky)) {
        pf::Log("<color=red>SMT: " + popis + ": chybi SkoreManager nebo tabulka " +
                std::to_string(nastaveni.indexTabulky) + "</color>");
        co_return;
    }
    const int index = nastaveni.indexTabulky;
    // Captures the index by value and finds the manager anew on each check, so no pointer is held
    // across the wait.
    co_await pf::WaitUntil{[index] {
        SkoreManager* m = SkoreManager::instance.Get();
        return !m || m->nejlepsiSkore[static_cast<size_t>(index)].SeznamHracuNacten();
    }};
    sm = SkoreManager::instance.Get();
    if (!sm) {
        co_return;
    }
    const auto& hraci = sm->nejlepsiSkore[static_cast<size_t>(index)].seznamHracu;
    // The smaller of loaded and wanted rows: 7 entries with 10 wanted give 7 rows, 12 entries give
    // 10. A negative setting counts as 0.
    const size_t radku = std::min(hraci.size(), static_cast<size_t>(std::max(0, vyplneni.pocetHracu)));
    const auto konecRadku = [this](size_t i) {
        // Only the last wanted row goes without a line break. With 10 wanted, row 10 ends plainly,
        // while a list of 7 has a break after each row.
        return static_cast<int>(i) + 1 == vyplneni.pocetHracu ? "" : "\n";
    };
    if (pf::Text* jmena = vyplneni.jmeno.text.Get(); jmena && vyplneni.jmeno.aktivni) {
        // Removes the loading text before the rows are appended.
        jmena->text.clear();
        for (size_t i = 0; i < radku; ++i) {
            // The number is the position in the loaded list, counted from 1, so the first row
            // begins with "1. ".
            const std::string poradi = vyplneni.jmeno.poradiHrace ? std::to_string(i + 1) + ". " : "";
            jmena->text += poradi +
                           UpravJmeno(hraci[i].jmeno, vyplneni.jmeno.maximalniDelka, vyplneni.jmeno.toUpper) +
                           konecRadku(i);
        }
    }
    if (pf::Text* skore = vyplneni.skore.text.Get(); skore && vyplneni.skore.aktivni) {
        skore->text.clear();
        for (size_t i = 0; i < radku; ++i) {
            // Uses the same row count and line breaks as the names, which keeps both texts aligned
            // line by line.
            skore->text += hraci[i].skore + konecRadku(i);
        }
    }
    if (!vyplneni.avatar.aktivni) {
        co_return;
    }
    // Stops at the shorter of rows and images. `hraci` is not used from here on, because a reload
    // during the waits may change the list.
    for (size_t i = 0; i < radku && i < vyplneni.avatar.ikonka.size(); ++i) {
        const size_t radek = i;
        // Rows are handled in order, so the third image appears only after the first two rows are
        // done, even if its avatar came sooner.
        co_await pf::WaitUntil{[index, radek] {
            SkoreManager* m = SkoreManager::instance.Get();
            if (!m) {
                return true;
            }
            const auto& seznam = m->nejlepsiSkore[static_cast<size_t>(index)].seznamHracu;
            // A row that has vanished, for instance because a forced reload cleared the list,
            // counts as done; otherwise the wait could hang on it.
            return radek >= seznam.size() || seznam[radek].avatarNacten;
        }};
        if (pf::RawImage* obrazek = vyplneni.avatar.ikonka[i].Get()) {
            obrazek->SetEnabled(true);
        }
    }
}

}  // namespace pondhop
