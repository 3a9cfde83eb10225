/*
 * Opens a promoted game's page from a button and remembers the use in a preference keyed by the
 * button's place in the scene. GUIOtevriWeb checks its address, opens it, stores the mark and then
 * hides itself by reading that mark back. GUIOtevriStore picks the settings of the running headset
 * through Soucasne, both to decide in OnStart whether to stay visible and to find the page in
 * Proved. Both report the click to AnalyticsManager if there is one.
 */
#include "services/gui_otevri_web.h"

#include <charconv>

#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/services/store_service.h"
#include "platform/services/web.h"
#include "services/analytics_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// A button Promo under Panel gives "GUIOtevriWeb_Promo_Panel"; without a parent the key ends in
// "_". Buttons with equal object and parent names share one mark, and renaming either object loses
// it.
std::string KlicTlacitka(const char* predpona, const pf::Component& c) {
    const pf::Transform* parent = c.GetTransform().Parent();
    return std::string(predpona) + c.GetGameObject().Name() + "_" +
           (parent ? parent->GetGameObject().Name() : "");
}

bool WebovaAdresa(const std::string& adresa) {
    return adresa.starts_with("https://") || adresa.starts_with("http://");
}
}  // namespace

void GUIOtevriWeb::Reflect(pf::Fields<GUIOtevriWeb>& f) {
    f.Add("schovejPoOtevreni", &GUIOtevriWeb::schovejPoOtevreni)
        .Add("webAndroid", &GUIOtevriWeb::webAndroid)
        .Add("webIphone", &GUIOtevriWeb::webIphone)
        .Add("webWSA", &GUIOtevriWeb::webWSA)
        .Add("webBrowser", &GUIOtevriWeb::webBrowser)
        .Add("webStandalone", &GUIOtevriWeb::webStandalone);
}

void GUIOtevriWeb::Bind(pf::Methods<GUIOtevriWeb>& m) {
    m.Add("Proved", &GUIOtevriWeb::Proved);
}

std::string GUIOtevriWeb::Klic() const {
    return KlicTlacitka("GUIOtevriWeb_", *this);
}

void GUIOtevriWeb::OnCreate() {
    // Returning here leaves out the used-button check, which has nothing to add once the object is
    // inactive.
    if (VR_System::MamVR() || PlatformyManager::MamTV()) {
        GetGameObject().SetActive(false);
        return;
    }
    SchovejTlacitko();
}

void GUIOtevriWeb::SchovejTlacitko() {
    if (!schovejPoOtevreni) {
        return;
    }
    pf::Log("GUIOtevriWeb: " + Klic());
    if (pf::Prefs().GetInt(Klic(), 0) == 1) {
        GetGameObject().SetActive(false);
    }
}

void GUIOtevriWeb::Proved() {
    OtevriWeb(webAndroid, "Android");
}

void GUIOtevriWeb::OtevriWeb(const std::string& adresa, const std::string& popisAnalytika) {
    if (adresa.empty()) {
        return;
    }
    if (!WebovaAdresa(adresa)) {
        pf::Log("<color=red>GUIOtevriWeb: " + Name() + ": adresa neni http(s), neotviram</color>");
        return;
    }
    pf::Web::OpenUrl(adresa);
    // Must come before SchovejTlacitko, which reads this value to decide on hiding. It is written
    // even with `schovejPoOtevreni` off, so turning that on later also hides buttons used before.
    pf::Prefs().SetInt(Klic(), 1);
    pf::Log("Oteviram " + adresa);
    if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
        // The platform label is the event's key and the object name its value, e.g. Android =
        // Promo.
        analytika->Udalost("Otevri web", popisAnalytika, GetGameObject().Name());
    }
    SchovejTlacitko();
}

// The whole text must be digits that fit in 64 bits. "123" gives 123; "" and "12a" give 0, as do a
// leading space, a minus sign and an overflowing number, so 0 can stand for "no ID".
uint64_t GUIOtevriStore::OculusNastaveni::CisloID() const {
    uint64_t cislo = 0;
    const auto [konec, chyba] = std::from_chars(ID.data(), ID.data() + ID.size(), cislo);
    return chyba == std::errc() && konec == ID.data() + ID.size() ? cislo : 0;
}

void GUIOtevriStore::OculusNastaveni::Reflect(pf::Fields<OculusNastaveni>& f) {
    f.Add("akce", &OculusNastaveni::akce).Add("ID", &OculusNastaveni::ID);
}

void GUIOtevriStore::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("znovaZobraz", &DebugNastaveni::znovaZobraz);
}

void GUIOtevriStore::Reflect(pf::Fields<GUIOtevriStore>& f) {
    f.Add("popis", &GUIOtevriStore::popis)
        .Add("oculusGO", &GUIOtevriStore::oculusGO)
        .Add("oculusQuest", &GUIOtevriStore::oculusQuest)
        .Add("oculusRift", &GUIOtevriStore::oculusRift)
        .Add("schovejPoOtevreni", &GUIOtevriStore::schovejPoOtevreni)
        .Add("webStore", &GUIOtevriStore::webStore)
        .Add("debug", &GUIOtevriStore::debug);
}

void GUIOtevriStore::Bind(pf::Methods<GUIOtevriStore>& m) {
    m.Add("Proved", &GUIOtevriStore::Proved);
}

std::string GUIOtevriStore::Klic() const {
    return KlicTlacitka("GUIOtevriStore_", *this);
}

// Returns the first active mode with a usable ID and fills the three outputs from the same row; an
// active mode without an ID is passed over. On null the outputs are untouched. The texts are
// literals and the result points to a member, so both outlive the local table.
const GUIOtevriStore::OculusNastaveni* GUIOtevriStore::Soucasne(const char** stitek, const char** cesta,
                                                                const char** ladeni) const {
    struct Moznost {
        bool aktivni;
        const OculusNastaveni* nastaveni;
        const char* stitek;
        const char* cesta;
        const char* ladeni;
    };
    const Moznost moznosti[] = {
        {VR_System::MamOculusGo(), &oculusGO, "Oculus GO", "/experiences/go/", "Debug store Go"},
        {VR_System::MamOculusQuest(), &oculusQuest, "Oculus Quest", "/experiences/quest/",
         "Debug store Quest"},
        {VR_System::MamOculusRift(), &oculusRift, "Oculus Rift", "/experiences/rift/", "Debug store Rift"},
    };
    for (const Moznost& m : moznosti) {
        if (m.aktivni && m.nastaveni->CisloID() != 0) {
            *stitek = m.stitek;
            *cesta = m.cesta;
            *ladeni = m.ladeni;
            return m.nastaveni;
        }
    }
    return nullptr;
}

void GUIOtevriStore::OnStart() {
    const char* stitek = nullptr;
    const char* cesta = nullptr;
    const char* ladeni = nullptr;
    // Soucasne is used here just for its null test; the three texts are discarded. With
    // `schovejPoOtevreni` off, the stored mark is not consulted.
    const bool zustava = VR_System::MamOculus() && Soucasne(&stitek, &cesta, &ladeni) &&
                         (!schovejPoOtevreni || pf::Prefs().GetInt(Klic(), 0) != 1);
    if (!zustava) {
        GetGameObject().SetActive(false);
    }
}

void GUIOtevriStore::Proved() {
    const char* stitek = nullptr;
    const char* cesta = nullptr;
    const char* ladeni = nullptr;
    const OculusNastaveni* nastaveni = Soucasne(&stitek, &cesta, &ladeni);
    if (!nastaveni) {
        if (schovejPoOtevreni) {
            pf::Prefs().SetInt(Klic(), 1);
        }
        return;
    }
    // The editor takes the web route whatever `akce` says, so there the headset store is not
    // called.
    if (nastaveni->akce == AkceNastaveni::OtevriWeb || pf::Device().isEditor) {
        // The path starts and ends with a slash, so `webStore` has to come without a trailing one:
        // host + "/experiences/quest/" + "123".
        pf::Web::OpenUrl(webStore + cesta + std::to_string(nastaveni->CisloID()));
        pf::Log(ladeni);
    } else {
        pf::StoreService::OpenStoreEntry(nastaveni->CisloID());
    }
    if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
        analytika->Udalost("Otevri Oculus Store", stitek, GetGameObject().Name());
    }
    if (schovejPoOtevreni) {
        // Just stores the mark; the object stays visible until a later OnStart reads it.
        pf::Prefs().SetInt(Klic(), 1);
    }
}

}  // namespace pondhop
