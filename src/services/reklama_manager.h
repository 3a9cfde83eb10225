#pragma once
// The interstitial-advert service. In this game it never shows an advert: the
// persistent switch (tamper-evident "reklamaManagerInterDeaktivace", 1 = off)
// is turned off at every start and the show requests do nothing. What stays in
// use is the switch, the question whether an advert is on screen (never), and
// the per-platform network list that advert adapters report into.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class ReklamaManager : public pf::Component, public pf::Singleton<ReklamaManager> {
public:
    enum class ReklamaTyp : int32_t {
        AdBuddiz = 0,
        AppLovin = 100,
        ColorTV = 150,
        Chartboost = 200,
        Immersv = 300,
        Ogury = 400,
        AdsSdk = 500,
        VirtualSky = 600,
    };
    enum class DostupnostReklamy : int32_t { Nezjisteno = 0, Nedostupna = 1, Dostupna = 2 };
    enum class TypVylouceni : int32_t { Vyloucene = 0, Zahrnute = 1 };

    struct ReklamaNastaveni {
        ReklamaTyp typReklamy = ReklamaTyp::AdBuddiz;
        DostupnostReklamy dostupnostReklamy = DostupnostReklamy::Nezjisteno;
    };
    struct DebugNastaveni {
        float dostupnost = 50.f;  // % chance of a simulated available advert (test aid)
        bool jazykDeaktivace = false;
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    std::vector<std::string> deaktivujPodleJazyka;  // system language names ("Czech") without adverts
    TypVylouceni typVylouceni = TypVylouceni::Vyloucene;
    std::vector<std::string> sceny{"Init"};
    std::vector<int32_t> kdyZobrazit{3, 9};
    bool pokracujDalsiReklamou = true;
    bool reklamaPriVypnuti = true;  // follows the switch
    std::vector<ReklamaTyp> reklama;
    std::vector<ReklamaTyp> reklamaTV;
    std::vector<ReklamaTyp> reklamaVR;  // only the first is used
    std::vector<ReklamaTyp> reklamaAR;
    DebugNastaveni debug;

    std::vector<ReklamaNastaveni> reklamaPouzita;
    bool reklamaBylaZobrazena = false;
    bool reklamaZobrazenaDrive = false;
    bool reklamaZobrazenaDriveCache = false;
    int jakaReklama = -1;
    int jakaReklamaCache = -1;
    int reklamaPocetSpusteni = 0;
    bool zobrazReklamuVolano = true;
    bool mamVypinaciReklamu = false;

    // The stored switch is 1.
    static bool Deaktivace();
    void SetDeaktivace(bool deaktivace);
    // An interstitial advert is on screen: never in this game.
    static bool JeReklamaZobrazena() { return false; }
    bool MamNastavenouReklamu() const { return !reklamaPouzita.empty(); }
    bool MamVypinaciReklamu() const { return mamVypinaciReklamu; }
    // The system language is one of `deaktivujPodleJazyka`.
    bool JazykDeaktivace() const;

    // Chooses the networks of this platform, each not yet available.
    void InitReklama();
    void NastavDostupnostReklamy(ReklamaTyp typ, DostupnostReklamy dostupnost);
    void ReklamaZobrazena(ReklamaTyp typ);
    // Show and prefetch requests: no advert is ever requested in this game.
    void CachujReklamu() {}
    void ZobrazReklamu() {}
    void ZobrazReklamu(float) {}

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<ReklamaManager>& f);
};

inline constexpr pf::EnumEntry<ReklamaManager::ReklamaTyp> kReklamaTypNames[] = {
    {"AdBuddiz", ReklamaManager::ReklamaTyp::AdBuddiz},
    {"AppLovin", ReklamaManager::ReklamaTyp::AppLovin},
    {"ColorTV", ReklamaManager::ReklamaTyp::ColorTV},
    {"Chartboost", ReklamaManager::ReklamaTyp::Chartboost},
    {"Immersv", ReklamaManager::ReklamaTyp::Immersv},
    {"Ogury", ReklamaManager::ReklamaTyp::Ogury},
    {"AdsSdk", ReklamaManager::ReklamaTyp::AdsSdk},
    {"VirtualSky", ReklamaManager::ReklamaTyp::VirtualSky}};
constexpr std::span<const pf::EnumEntry<ReklamaManager::ReklamaTyp>> EnumNames(ReklamaManager::ReklamaTyp) {
    return kReklamaTypNames;
}
inline constexpr pf::EnumEntry<ReklamaManager::TypVylouceni> kTypVylouceniNames[] = {
    {"Vyloucene", ReklamaManager::TypVylouceni::Vyloucene},
    {"Zahrnute", ReklamaManager::TypVylouceni::Zahrnute}};
constexpr std::span<const pf::EnumEntry<ReklamaManager::TypVylouceni>> EnumNames(
    ReklamaManager::TypVylouceni) {
    return kTypVylouceniNames;
}

// The video-advert SDK wrapper with its three placements; no advert is
// requested in this game, so its calls do nothing. The SDK identifiers stay
// scene settings and are never logged or shown.
class AdsSdk_moje : public pf::Component, public pf::Singleton<AdsSdk_moje> {
public:
    struct Platforma {
        bool aktivni = false;
        std::string ID = "0000000";
        static void Reflect(pf::Fields<Platforma>& f);
    };
    struct ExterniNastaveni {
        bool testMode = false;
        Platforma android;
        Platforma IOS;
        static void Reflect(pf::Fields<ExterniNastaveni>& f);
    };

    ExterniNastaveni externiNastaveni;
    std::string videoPlacement = "video";
    std::string rewardedVideoPlacement = "rewardedVideo";
    std::string bannerPlacement = "banner";

    void CacheReklamy() {}
    void ZobrazReklamu() {}
    void ZobrazRewardReklamu() {}
    void ZobrazBanner() {}
    void SchovejBanner() {}

    void OnCreate() override;
    static void Reflect(pf::Fields<AdsSdk_moje>& f);
};

}  // namespace pondhop
