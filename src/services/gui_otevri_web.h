#pragma once
// Buttons that open a promoted game's store page: GUIOtevriWeb in the phone
// store (hidden in VR and on TV), GUIOtevriStore in the headset store (only in
// an Oculus mode whose settings have an app ID). With `schovejPoOtevreni`,
// a used button stays hidden for good (plain prefs "GUIOtevriWeb_" /
// "GUIOtevriStore_" + object name + "_" + parent name, 1 = used).

#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class GUIOtevriWeb : public pf::Component {
public:
    bool schovejPoOtevreni = false;
    std::string webAndroid;  // the only address used
    std::string webIphone;
    std::string webWSA;
    std::string webBrowser;
    std::string webStandalone;

    void Proved();
    // Opens `adresa` (http or https only) and reports it under `popisAnalytika`.
    void OtevriWeb(const std::string& adresa, const std::string& popisAnalytika);
    void SchovejTlacitko();
    void ProvedBrowserNoveOkno() {}
    void ProvedBrowserStejneOkno() {}
    void BrowserOkno(const std::string&, bool) {}
    std::string Klic() const;

    void OnCreate() override;
    static void Reflect(pf::Fields<GUIOtevriWeb>& f);
    static void Bind(pf::Methods<GUIOtevriWeb>& m);
};

class GUIOtevriStore : public pf::Component {
public:
    enum class AkceNastaveni : int32_t { SpusteniAplikace = 0, OtevriWeb = 1 };

    struct OculusNastaveni {
        AkceNastaveni akce = AkceNastaveni::SpusteniAplikace;
        // The app's store ID in decimal digits (a JSON number would lose digits); "" or "0" = none.
        std::string ID;
        uint64_t CisloID() const;  // 0 when not a valid number
        static void Reflect(pf::Fields<OculusNastaveni>& f);
    };
    struct DebugNastaveni {
        bool znovaZobraz = false;  // no effect
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    std::string popis;
    OculusNastaveni oculusGO;
    OculusNastaveni oculusQuest;
    OculusNastaveni oculusRift;
    bool schovejPoOtevreni = true;
    std::string webStore = "https://www.oculus.com";  // the headset store's web host
    DebugNastaveni debug;

    void Proved();
    std::string Klic() const;

    void OnStart() override;
    static void Reflect(pf::Fields<GUIOtevriStore>& f);
    static void Bind(pf::Methods<GUIOtevriStore>& m);

private:
    // The settings of the current headset mode when they have an ID.
    const OculusNastaveni* Soucasne(const char** stitek, const char** cesta, const char** ladeni) const;
};

inline constexpr pf::EnumEntry<GUIOtevriStore::AkceNastaveni> kAkceNastaveniNames[] = {
    {"SpusteniAplikace", GUIOtevriStore::AkceNastaveni::SpusteniAplikace},
    {"OtevriWeb", GUIOtevriStore::AkceNastaveni::OtevriWeb}};
constexpr std::span<const pf::EnumEntry<GUIOtevriStore::AkceNastaveni>> EnumNames(
    GUIOtevriStore::AkceNastaveni) {
    return kAkceNastaveniNames;
}

}  // namespace pondhop
