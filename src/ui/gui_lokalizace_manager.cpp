/*
 * Chooses the current language and returns messages in it. OnCreate sets soucasnyJazyk through
 * VyberJazyk and then runs the listed text translators. A message function passes its fixed key on
 * to Zprava, directly or through a helper for placeholders and mission forms; Zprava finds the row
 * and lets VratPreklad pick one of its eight variants. soucasnyJazyk is static and outlives the
 * instance, while the offered languages, the font flag and the level naming are read from the
 * current instance.
 */
#include "ui/gui_lokalizace_manager.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "ui/gui_lokalizace_text.h"
#include "ui/lokalizace_zpravy.h"

namespace pondhop {

namespace {

constexpr int32_t kCinstina = 6;
constexpr int32_t kCinstinaZjednodusena = 40;
constexpr int32_t kCinstinaTradicni = 41;

// Without a manager this is false, so Radek takes the unaccented Spanish and Portuguese columns.
bool Diakritika() {
    const GUILokalizaceManager* m = GUILokalizaceManager::instance.Get();
    return m && m->diakritikaFont;
}

// The eight variants of a row, Spanish and Portuguese in the form the font can show.
Preklady Radek(const RadekZpravy& r) {
    const bool akcenty = Diakritika();
    const auto s = [&](SloupecZpravy sloupec) { return std::string(r.Text(sloupec)); };
    // Preklady is filled by position, so this order has to match its fields: EN, SK, CZ, CN, SP,
    // PT, JP, RU.
    return {s(SloupecZpravy::EN),
            s(SloupecZpravy::SK),
            s(SloupecZpravy::CZ),
            s(SloupecZpravy::CN),
            s(akcenty ? SloupecZpravy::SP : SloupecZpravy::SPBezDiakritiky),
            s(akcenty ? SloupecZpravy::PT : SloupecZpravy::PTBezDiakritiky),
            s(SloupecZpravy::JP),
            s(SloupecZpravy::RU)};
}

// An unknown key is logged in red and yields an empty string, so callers still get a valid text.
std::string Zprava(std::string_view klic) {
    const RadekZpravy* r = NajdiZpravu(klic);
    if (!r) {
        pf::Log("<color=red>GUILokalizaceManager: chybi zprava " + std::string(klic) + "</color>");
        return "";
    }
    return GUILokalizaceManager::VratPreklad(Radek(*r));
}

// The placeholder is filled in after the language is chosen, so znacka must be spelled the same in
// each variant of the row. With uhel "30", "{uhel}" in the text becomes "30".
std::string ZpravaSArgumentem(std::string_view klic, std::string_view znacka, const std::string& argument) {
    return pf::ReplaceAll(Zprava(klic), znacka, argument);
}

// A message with a level and a mission form; no text for another `levelJmeno` value.
std::string ZpravaLevelu(const std::string& klic) {
    const GUILokalizaceManager* m = GUILokalizaceManager::instance.Get();
    const auto jmeno = m ? m->levelJmeno : GUILokalizaceManager::LevelJmeno::Level;
    switch (jmeno) {
        case GUILokalizaceManager::LevelJmeno::Level:
            return Zprava(klic);
        case GUILokalizaceManager::LevelJmeno::Mission:
            // The mission form has its own row under the key plus "Mise": "LMLevelZamcen" becomes
            // "LMLevelZamcenMise".
            return Zprava(klic + "Mise");
    }
    // Reached only when levelJmeno holds a number outside the enum.
    return "";
}

}  // namespace

void GUILokalizaceManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("nahodny", &DebugNastaveni::nahodny).Add("jazyk", &DebugNastaveni::jazyk);
}

void GUILokalizaceManager::Reflect(pf::Fields<GUILokalizaceManager>& f) {
    f.Add("systemovyJazyk", &GUILokalizaceManager::systemovyJazyk)
        .Add("levelJmeno", &GUILokalizaceManager::levelJmeno)
        .Add("diakritikaFont", &GUILokalizaceManager::diakritikaFont)
        .Add("autoProvedInit", &GUILokalizaceManager::autoProvedInit)
        .Add("poznamky", &GUILokalizaceManager::poznamky)
        .Add("debug", &GUILokalizaceManager::debug);
}

// A stored choice comes first, and the device language counts only when there is none. The stored
// value is a position in nabidka: with {10, 6}, index 1 returns 6 and index 5 returns 10. The
// device language is returned even if nabidka lacks it; VratPreklad then falls back to English.
int32_t GUILokalizaceManager::VyberJazyk(const std::vector<int32_t>& nabidka, int32_t jazykZarizeni) {
    if (pf::Prefs().HasKey(kKlicJazyk)) {
        if (nabidka.empty()) {
            return kAnglictina;
        }
        int index = pf::Prefs().GetInt(kKlicJazyk, 0);
        // A stored index the list no longer has (or a negative one) picks its first entry.
        if (index < 0 || index >= static_cast<int>(nabidka.size())) {
            index = 0;
        }
        return nabidka[static_cast<size_t>(index)];
    }
    // Both specific Chinese codes become the general one, so device code 40 matches a list that
    // offers 6.
    if (jazykZarizeni == kCinstinaZjednodusena || jazykZarizeni == kCinstinaTradicni) {
        return kCinstina;
    }
    return jazykZarizeni;
}

void GUILokalizaceManager::OnCreate() {
    ClaimInstance(this);
    int32_t zarizeni = static_cast<int32_t>(pf::Device().language);
    // In the editor the debug settings stand in for the device language only; a stored choice
    // still wins in VyberJazyk.
    if (pf::Device().isEditor) {
        zarizeni = debug.nahodny && !systemovyJazyk.empty()
                       ? systemovyJazyk[static_cast<size_t>(
                             pf::Random::Range(0, static_cast<int>(systemovyJazyk.size())))]
                       : debug.jazyk;
    }
    soucasnyJazyk = VyberJazyk(systemovyJazyk, zarizeni);
    // Runs after the language is set, because Proved reads soucasnyJazyk.
    for (const pf::Ref<GUILokalizaceText>& text : autoProvedInit) {
        if (GUILokalizaceText* t = text.Get()) {
            t->Proved();
        }
    }
}

bool GUILokalizaceManager::CinskyJazyk() {
    return soucasnyJazyk == kCinstina || soucasnyJazyk == kCinstinaZjednodusena ||
           soucasnyJazyk == kCinstinaTradicni;
}

std::string GUILokalizaceManager::VratPreklad(const Preklady& p) {
    const GUILokalizaceManager* m = instance.Get();
    // Checked before a variant is picked, so a language the list lacks is not shown even when the
    // row has text for it.
    if (!m || std::find(m->systemovyJazyk.begin(), m->systemovyJazyk.end(), soucasnyJazyk) ==
                  m->systemovyJazyk.end()) {
        return p.EN;
    }
    // Handled ahead of the switch because three codes share the one CN variant.
    if (CinskyJazyk()) {
        return p.CN;
    }
    switch (static_cast<pf::SystemLanguage>(soucasnyJazyk)) {
        case pf::SystemLanguage::Czech:
            return p.CZ;
        case pf::SystemLanguage::Japanese:
            return p.JP;
        case pf::SystemLanguage::Portuguese:
            return p.PT;
        case pf::SystemLanguage::Russian:
            return p.RU;
        case pf::SystemLanguage::Slovak:
            return p.SK;
        case pf::SystemLanguage::Spanish:
            return p.SP;
        // Takes English itself and listed languages that have no variant in Preklady.
        default:
            return p.EN;
    }
}

// The message is looked up on each call, so after a language change the next call returns the new
// text; a string kept by a caller does not change.
std::string GUILokalizaceManager::LokalizaceRestart() {
    return Zprava("Restart");
}
std::string GUILokalizaceManager::LokalizaceSelfpromoLoading() {
    return Zprava("SelfpromoLoading");
}
std::string GUILokalizaceManager::LokalizaceSelfpromoNoInternet() {
    return Zprava("SelfpromoNoInternet");
}
std::string GUILokalizaceManager::LokalizaceSelfpromoServerUnavailable() {
    return Zprava("SelfpromoServerUnavailable");
}
std::string GUILokalizaceManager::LokalizaceZarizeniNeniPodporovano() {
    return Zprava("ZarizeniNeniPodporovano");
}
std::string GUILokalizaceManager::LokalizaceNeniPodporovanVRMode(const std::string& vrJmeno) {
    return ZpravaSArgumentem("NeniPodporovanVRMode", "{vrJmeno}", vrJmeno);
}
std::string GUILokalizaceManager::LokalizaceTroubleVR() {
    return Zprava("TroubleVR");
}
std::string GUILokalizaceManager::LokalizacePotrebujesGamepad() {
    return Zprava("PotrebujesGamepad");
}
std::string GUILokalizaceManager::LokalizacePotrebujesGyroscope() {
    return Zprava("PotrebujesGyroscope");
}
std::string GUILokalizaceManager::LokalizaceLandscapeLeft(const std::string& uhel) {
    return ZpravaSArgumentem("LandscapeLeft", "{uhel}", uhel);
}
std::string GUILokalizaceManager::LokalizaceLandscapeRight(const std::string& uhel) {
    return ZpravaSArgumentem("LandscapeRight", "{uhel}", uhel);
}
std::string GUILokalizaceManager::LokalizaceVarovaniBezGyra() {
    return Zprava("VarovaniBezGyra");
}
std::string GUILokalizaceManager::LokalizaceHrac() {
    return Zprava("Hrac");
}
// This and the next three messages depend on levelJmeno, so each needs two rows, the plain key and
// the one ending in "Mise".
std::string GUILokalizaceManager::LokalizaceLMVseMusiBytDohrano() {
    return ZpravaLevelu("LMVseMusiBytDohrano");
}
std::string GUILokalizaceManager::LokalizaceLMRewardOdemknuti() {
    return ZpravaLevelu("LMRewardOdemknuti");
}
std::string GUILokalizaceManager::LokalizaceLMLevelZamcen() {
    return ZpravaLevelu("LMLevelZamcen");
}
std::string GUILokalizaceManager::LokalizaceLMLevelZamcenVR() {
    return ZpravaLevelu("LMLevelZamcenVR");
}
std::string GUILokalizaceManager::LokalizaceProgressReset() {
    return Zprava("ProgressReset");
}
std::string GUILokalizaceManager::LokalizaceOdemceno() {
    return Zprava("Odemceno");
}
std::string GUILokalizaceManager::LokalizaceEPAktivni() {
    return Zprava("EPAktivni");
}
std::string GUILokalizaceManager::LokalizaceEPDeaktivni() {
    return Zprava("EPDeaktivni");
}
std::string GUILokalizaceManager::LokalizaceEPMusisZapnout() {
    return Zprava("EPMusisZapnout");
}
std::string GUILokalizaceManager::LokalizaceEPNeniKompatibilni() {
    return Zprava("EPNeniKompatibilni");
}
std::string GUILokalizaceManager::LokalizaceExtreme() {
    return Zprava("Extreme");
}
// The spelling of the key has to equal the one in the message table; otherwise Zprava logs it and
// returns an empty string.
std::string GUILokalizaceManager::LokalizaceRewardNeniDustupny() {
    return Zprava("RewardNeniDustupny");
}
std::string GUILokalizaceManager::LokalizaceRewardVRNemam() {
    return Zprava("RewardVRNemam");
}
std::string GUILokalizaceManager::LokalizaceBezpecnaKvalitaSnizeno() {
    return Zprava("BezpecnaKvalitaSnizeno");
}

}  // namespace pondhop
