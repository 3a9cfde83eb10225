/*
 * Reads the best score at creation for the HUD, then judges a finished score against the store.
 * OnCreate has to settle uloziste.klic first, because later reads and writes go through that key.
 * ZapisNejlepsiSkore picks one of three outcomes (no best yet, beaten, not beaten) and sends its
 * message through ZapisDohrano; the first two also store the score through NastavNejlepsiSkore.
 * Storing does not refresh nejlepsiSkoreHodnota, which keeps the best as it stood at creation.
 */
#include "scores/nejlepsi_skore_manager.h"

#include "levels/level_system.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "ui/gui_lokalizace_text.h"
#include "ui/gui_zvetsuj_hodnotu.h"

namespace pondhop {

namespace {
std::string Radky(const std::string& napis) {
    return pf::ReplaceAll(napis, "<br>", "\n");
}
}  // namespace

void NejlepsiSkoreManager::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("typ", &Nastaveni::typ).Add("desetinnychMist", &Nastaveni::desetinnychMist);
}

void NejlepsiSkoreManager::Obecne::Reflect(pf::Fields<Obecne>& f) {
    f.Add("nazevSceny", &Obecne::nazevSceny).Add("postfix", &Obecne::postfix);
}

void NejlepsiSkoreManager::Uloziste::Reflect(pf::Fields<Uloziste>& f) {
    f.Add("generovani", &Uloziste::generovani).Add("obecne", &Uloziste::obecne).Add("klic", &Uloziste::klic);
}

void NejlepsiSkoreManager::Hra::Reflect(pf::Fields<Hra>& f) {
    f.Add("napis", &Hra::napis).Add("text", &Hra::text).Add("lokalizace", &Hra::lokalizace);
}

void NejlepsiSkoreManager::DohranoNejlepsi::Reflect(pf::Fields<DohranoNejlepsi>& f) {
    f.Add("autoNacti", &DohranoNejlepsi::autoNacti)
        .Add("aditivni", &DohranoNejlepsi::aditivni)
        .Add("text", &DohranoNejlepsi::text)
        .Add("napis", &DohranoNejlepsi::napis)
        .Add("barvaHodnoty", &DohranoNejlepsi::barvaHodnoty)
        .Add("zadne", &DohranoNejlepsi::zadne)
        .Add("prekonano", &DohranoNejlepsi::prekonano)
        .Add("lokalizace", &DohranoNejlepsi::lokalizace);
}

void NejlepsiSkoreManager::LokalizaceDohrano::Reflect(pf::Fields<LokalizaceDohrano>& f) {
    f.Add("napis", &LokalizaceDohrano::napis)
        .Add("zadne", &LokalizaceDohrano::zadne)
        .Add("prekonano", &LokalizaceDohrano::prekonano);
}

void NejlepsiSkoreManager::NejlepsiSkore::Reflect(pf::Fields<NejlepsiSkore>& f) {
    f.Add("hra", &NejlepsiSkore::hra).Add("dohrano", &NejlepsiSkore::dohrano);
}

void NejlepsiSkoreManager::DohranoSoucasne::Reflect(pf::Fields<DohranoSoucasne>& f) {
    f.Add("napis", &DohranoSoucasne::napis)
        .Add("text", &DohranoSoucasne::text)
        .Add("lokalizace", &DohranoSoucasne::lokalizace)
        .Add("zvetsuj", &DohranoSoucasne::zvetsuj);
}

void NejlepsiSkoreManager::SoucasneSkore::Reflect(pf::Fields<SoucasneSkore>& f) {
    f.Add("dohrano", &SoucasneSkore::dohrano);
}

void NejlepsiSkoreManager::Reflect(pf::Fields<NejlepsiSkoreManager>& f) {
    f.Add("popis", &NejlepsiSkoreManager::popis)
        .Add("nastaveni", &NejlepsiSkoreManager::nastaveni)
        .Add("uloziste", &NejlepsiSkoreManager::uloziste)
        .Add("nejlepsiSkore", &NejlepsiSkoreManager::nejlepsiSkore)
        .Add("soucasneSkore", &NejlepsiSkoreManager::soucasneSkore);
}

void NejlepsiSkoreManager::Bind(pf::Methods<NejlepsiSkoreManager>& m) {
    m.Add("VypisNejlepsiSkore", &NejlepsiSkoreManager::VypisNejlepsiSkore)
        .Add("NastavNejlepsiSkore", &NejlepsiSkoreManager::NastavNejlepsiSkore);
}

void NejlepsiSkoreManager::OnCreate() {
    if (uloziste.generovani == GenerovaniKlice::LevelManager) {
        LevelSystem* levely = LevelSystem::instance.Get();
        // Without a level system or a current level the key stays as configured, so the component
        // still has an entry to read and write.
        if (const LevelSystem::Level* level = levely ? levely->SoucasnyLevel() : nullptr) {
            uloziste.klic = level->EPP + LevelSystem::EPPpostfixSkore;
        }
    } else if (uloziste.generovani == GenerovaniKlice::Obecne) {
        // With the default settings a scene named "Menu" gives the key "Menu_skore"; with
        // nazevSceny off the key is the postfix alone.
        uloziste.klic = (uloziste.obecne.nazevSceny ? pf::SceneManager::ActiveSceneName() : std::string()) +
                        uloziste.obecne.postfix;
    }
    // Has to come after the key is built, otherwise the cached best would belong to the configured
    // key instead of the generated one.
    nejlepsiSkoreHodnota = VratNejlepsiSkore();
}

void NejlepsiSkoreManager::OnStart() {
    if (pf::Text* hra = nejlepsiSkore.hra.text.Get()) {
        // Uses the value cached at creation. A best of zero or below empties the HUD text, label
        // included.
        hra->text = nejlepsiSkoreHodnota > 0.f
                        ? Radky(Lokalizace(nejlepsiSkore.hra.napis, nejlepsiSkore.hra.lokalizace.Get())) +
                              Hodnota(nejlepsiSkoreHodnota)
                        : "";
    }
    if (nejlepsiSkore.dohrano.autoNacti) {
        VypisNejlepsiSkore();
    }
}

float NejlepsiSkoreManager::VratNejlepsiSkore() const {
    // The same setting decides in NastavNejlepsiSkore whether an integer or a float is written, so
    // the two methods must keep matching branches.
    if (nastaveni.desetinnychMist == 0) {
        return static_cast<float>(pf::SecurePrefs().GetInt(uloziste.klic, 0));
    }
    // Rounding happens on reading, because NastavNejlepsiSkore stores the float as given: a stored
    // 12.25 with one decimal place is returned as 12.2, the even neighbour.
    return Zaokrouhli(pf::SecurePrefs().GetFloat(uloziste.klic, 0.f), nastaveni.desetinnychMist);
}

// The current score is shown first, whatever the outcome, in the plain text if one is set and
// otherwise in the counting widget.
bool NejlepsiSkoreManager::ZapisNejlepsiSkore(float skore) {
    if (pf::Text* soucasne = soucasneSkore.dohrano.text.Get()) {
        soucasne->text =
            Radky(Lokalizace(soucasneSkore.dohrano.napis, soucasneSkore.dohrano.lokalizace.Get())) +
            Hodnota(Zaokrouhli(skore, nastaveni.desetinnychMist));
    } else if (GUIZvetsujHodnotu* zvetsuj = soucasneSkore.dohrano.zvetsuj.Get()) {
        // The widget puts its own value after the label, so "<br>" is left for it.
        zvetsuj->textCisla = Lokalizace(soucasneSkore.dohrano.napis, soucasneSkore.dohrano.lokalizace.Get());
        // Rounding comes before truncation: 12.7 gives a target of 13 with no decimal places, but
        // 12 with one place, since the fraction then survives the rounding and is cut off here.
        zvetsuj->cislo = static_cast<float>(pf::TruncateToInt(Zaokrouhli(skore, nastaveni.desetinnychMist)));
    }
    // Read before any branch stores the new score, so the comparison is with the previous best.
    const float nejlepsi = VratNejlepsiSkore();
    const bool lepsi = (nastaveni.typ == NejlepsiSkoreTyp::VetsiJeLepsi && skore > nejlepsi) ||
                       (nastaveni.typ == NejlepsiSkoreTyp::MensiJeLepsi && skore < nejlepsi);
    // Tested before lepsi because a missing best reads as 0. With MensiJeLepsi no positive score
    // is below 0, so a first score would never be stored; with VetsiJeLepsi it would be announced
    // as a beaten record.
    if (nejlepsi == 0.f) {
        ZapisDohrano(
            Radky(Lokalizace(nejlepsiSkore.dohrano.zadne, nejlepsiSkore.dohrano.lokalizace.zadne.Get())));
        NastavNejlepsiSkore(skore);
        pf::Log("NSM: zadny predchozi rekord");
        return false;
    }
    if (lepsi) {
        ZapisDohrano(Radky(
            Lokalizace(nejlepsiSkore.dohrano.prekonano, nejlepsiSkore.dohrano.lokalizace.prekonano.Get())));
        NastavNejlepsiSkore(skore);
        pf::Log("NSM: padl novy rekord");
        return true;
    }
    // The old best stands, so it is shown with its label and nothing is stored.
    ZapisDohrano(VratFormatovaneNejlepsiSkore(nejlepsi));
    return false;
}

bool NejlepsiSkoreManager::ZapisNejlepsiSkore(int skore) {
    // The score passes through a float, which holds every whole number exactly only up to
    // 16777216.
    return ZapisNejlepsiSkore(static_cast<float>(skore));
}

bool NejlepsiSkoreManager::PorovnejNejlepsiSkore(float skore) {
    pf::Log("<color=red>POROVNEJ NEJLEPSI SKORE OBSOLETE - pouzij ZapisNejlepsiSkore(skore)</color>");
    return ZapisNejlepsiSkore(skore);
}

bool NejlepsiSkoreManager::PorovnejNejlepsiSkore(int skore) {
    return PorovnejNejlepsiSkore(static_cast<float>(skore));
}

// Compares with the cached best, so the answer does not change once ZapisNejlepsiSkore has stored
// the score: with 40 cached and higher being better, 50 still gives true afterwards.
bool NejlepsiSkoreManager::PadloNejlepsiSkore(float skore) const {
    if (nejlepsiSkoreHodnota == 0.f) {
        return false;
    }
    return nastaveni.typ == NejlepsiSkoreTyp::VetsiJeLepsi ? skore > nejlepsiSkoreHodnota
                                                           : skore < nejlepsiSkoreHodnota;
}

void NejlepsiSkoreManager::VypisNejlepsiSkore() {
    pf::Text* text = nejlepsiSkore.dohrano.text.Get();
    if (!text) {
        return;
    }
    const float nejlepsi = VratNejlepsiSkore();
    // With aditivni each call appends the label and value again, so repeated calls lengthen the
    // text.
    if (nejlepsi != 0.f) {
        ZapisDohrano(VratFormatovaneNejlepsiSkore(nejlepsi));
    } else if (!nejlepsiSkore.dohrano.aditivni) {
        text->text.clear();
    }
}

// Overwrites the stored best without comparing; callers decide whether the score deserves it. The
// texts are left alone. For the key "Menu_skore" the flag goes to "Menu_skore_odesli".
void NejlepsiSkoreManager::NastavNejlepsiSkore(float skore) {
    pf::Prefs().SetInt(uloziste.klic + "_odesli", 1);
    if (nastaveni.desetinnychMist > 0) {
        pf::SecurePrefs().SetFloat(uloziste.klic, skore);
    } else {
        pf::SecurePrefs().SetInt(uloziste.klic, pf::TruncateToInt(skore));
    }
}

std::string NejlepsiSkoreManager::VratFormatovaneNejlepsiSkore(float skore) const {
    const std::string& barva = nejlepsiSkore.dohrano.barvaHodnoty;
    const std::string hodnota = Hodnota(skore);
    // With the default label, no translator, the colour "red" and a whole-number score of 42, the
    // result is "BEST", a line break and "<color=red>42</color>".
    return Radky(Lokalizace(nejlepsiSkore.dohrano.napis, nejlepsiSkore.dohrano.lokalizace.napis.Get())) +
           (barva.empty() ? hodnota : "<color=" + barva + ">" + hodnota + "</color>");
}

std::string NejlepsiSkoreManager::Lokalizace(const std::string& text, const GUILokalizaceText* lokalizace) {
    return lokalizace ? lokalizace->VratLokalizaci(text) : text;
}

float NejlepsiSkoreManager::Zaokrouhli(float hodnota, int pocetMist) {
    return pf::RoundHalfEven(hodnota, pocetMist);
}

std::string NejlepsiSkoreManager::Hodnota(float skore) const {
    // Pads with zeros to the configured places: 12.5 with two places is shown as "12.50".
    return pf::FormatFixed(skore, nastaveni.desetinnychMist);
}

// Replaces the end-screen text, or appends to it with `aditivni`; skipped without a text.
void NejlepsiSkoreManager::ZapisDohrano(const std::string& zprava) {
    if (pf::Text* text = nejlepsiSkore.dohrano.text.Get()) {
        // Appending adds no separator, so a line break between the old text and the message has to
        // be part of one of them.
        text->text = nejlepsiSkore.dohrano.aditivni ? text->text + zprava : zprava;
    }
}

}  // namespace pondhop
