/*
 * Keeps the interstitial switch and the list of advert networks for the current device. OnCreate
 * registers the instance, OnStart stores the deactivation flag and builds reklamaPouzita, and
 * later reports change entries of that list by network type. A report made before InitReklama
 * finds an empty list, and running InitReklama again discards the availability gathered so far.
 */
#include "services/reklama_manager.h"

#include "input/platformy_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// The stored value is found only under this exact text. The reward manager uses a different key,
// so the two switches are independent.
const std::string kKlic = "reklamaManagerInterDeaktivace";
}  // namespace

void ReklamaManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("dostupnost", &DebugNastaveni::dostupnost).Add("jazykDeaktivace", &DebugNastaveni::jazykDeaktivace);
}

// Lists the settings and leaves out run-time state such as reklamaPouzita. reklamaPriVypnuti is
// listed too, but OnStart overwrites it.
void ReklamaManager::Reflect(pf::Fields<ReklamaManager>& f) {
    f.Add("deaktivujPodleJazyka", &ReklamaManager::deaktivujPodleJazyka)
        .Add("typVylouceni", &ReklamaManager::typVylouceni)
        .Add("sceny", &ReklamaManager::sceny)
        .Add("kdyZobrazit", &ReklamaManager::kdyZobrazit)
        .Add("pokracujDalsiReklamou", &ReklamaManager::pokracujDalsiReklamou)
        .Add("reklamaPriVypnuti", &ReklamaManager::reklamaPriVypnuti)
        .Add("reklama", &ReklamaManager::reklama)
        .Add("reklamaTV", &ReklamaManager::reklamaTV)
        .Add("reklamaVR", &ReklamaManager::reklamaVR)
        .Add("reklamaAR", &ReklamaManager::reklamaAR)
        .Add("debug", &ReklamaManager::debug);
}

// Only a root object is marked to survive scene loads; under a parent, its lifetime follows that
// parent.
void ReklamaManager::OnCreate() {
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
}

void ReklamaManager::OnStart() {
    SetDeaktivace(true);
    InitReklama();
}

// Only a stored 1 counts as deactivated. With nothing stored yet the default 0 gives false, which
// is the answer on a first run until OnStart has written the flag.
bool ReklamaManager::Deaktivace() {
    return pf::SecurePrefs().GetInt(kKlic, 0) == 1;
}

// Keeps the field and the stored flag opposite to each other: true gives reklamaPriVypnuti = false
// and a stored 1. Setting the field alone would leave Deaktivace() unchanged, because that reads
// the preference.
void ReklamaManager::SetDeaktivace(bool deaktivace) {
    reklamaPriVypnuti = !deaktivace;
    pf::SecurePrefs().SetInt(kKlic, deaktivace ? 1 : 0);
    pf::Log(deaktivace ? "ReklamaManager: Bude do priste deaktivovana"
                       : "ReklamaManager: Bude do priste aktivovana");
}

// Compares whole names without regard to case, so "czech" matches "Czech". An empty list gives
// false.
bool ReklamaManager::JazykDeaktivace() const {
    const std::string_view jazyk = pf::SystemLanguageName(pf::Device().language);
    for (const std::string& j : deaktivujPodleJazyka) {
        if (pf::EqualsIgnoreCase(j, jazyk)) {
            return true;
        }
    }
    return false;
}

// Starts from an empty list so that a repeated call does not add the networks twice. Entries begin
// as Nedostupna rather than the struct's default Nezjisteno, so a network counts as unavailable
// until a report says otherwise.
void ReklamaManager::InitReklama() {
    reklamaPouzita.clear();
    const auto pridej = [this](ReklamaTyp typ) {
        reklamaPouzita.push_back({typ, DostupnostReklamy::Nedostupna});
    };
    if (VR_System::MamVR()) {
        if (reklamaVR.size() > 1) {
            pf::Log(
                "<color=red>ReklamaManager: Pro VR se muze pouzit pouze jedna reklama, dalsi se nikdy "
                "nezavolaji</color>");
        }
        // Only the first VR network is kept: {Immersv, VirtualSky} logs the warning and leaves
        // Immersv alone. An empty VR list leaves reklamaPouzita empty, without falling back to
        // another list.
        if (!reklamaVR.empty()) {
            pridej(reklamaVR.front());
        }
    } else {
        // AR is tested before TV, so a device that reports both uses reklamaAR.
        const std::vector<ReklamaTyp>& seznam = VR_System::MamAR()          ? reklamaAR
                                                : PlatformyManager::MamTV() ? reklamaTV
                                                                            : reklama;
        for (ReklamaTyp typ : seznam) {
            pridej(typ);
        }
    }
    jakaReklama = -1;
    reklamaPocetSpusteni = 0;
    jakaReklamaCache = -1;
    pf::Log("ReklamaManager: Init");
}

// Updates every entry of this type, since a list may name a network twice. A type that is not in
// the list changes nothing and logs nothing.
void ReklamaManager::NastavDostupnostReklamy(ReklamaTyp typ, DostupnostReklamy dostupnost) {
    const std::string jmeno = pf::EnumName(typ);
    for (ReklamaNastaveni& r : reklamaPouzita) {
        if (r.typReklamy != typ) {
            continue;
        }
        r.dostupnostReklamy = dostupnost;
        switch (dostupnost) {
            case DostupnostReklamy::Nezjisteno:
                pf::Log("ReklamaManager Cache | " + jmeno + " | Nezjistena");
                break;
            case DostupnostReklamy::Nedostupna:
                pf::Log("ReklamaManager: Cache | " + jmeno + " | Nedostupna");
                break;
            case DostupnostReklamy::Dostupna:
                pf::Log("ReklamaManager: Cache | " + jmeno + " | Dostupna");
                break;
        }
    }
}

// A shown advert is used up, so its network goes back to Nedostupna until the next report. The
// flags below are set even when the type is not in the list.
void ReklamaManager::ReklamaZobrazena(ReklamaTyp typ) {
    for (ReklamaNastaveni& r : reklamaPouzita) {
        if (r.typReklamy == typ) {
            r.dostupnostReklamy = DostupnostReklamy::Nedostupna;
        }
    }
    reklamaBylaZobrazena = true;
    if (pokracujDalsiReklamou) {
        reklamaZobrazenaDrive = true;
        reklamaZobrazenaDriveCache = true;
    }
}

void AdsSdk_moje::Platforma::Reflect(pf::Fields<Platforma>& f) {
    f.Add("aktivni", &Platforma::aktivni).Add("ID", &Platforma::ID);
}

void AdsSdk_moje::ExterniNastaveni::Reflect(pf::Fields<ExterniNastaveni>& f) {
    f.Add("testMode", &ExterniNastaveni::testMode)
        .Add("android", &ExterniNastaveni::android)
        .Add("IOS", &ExterniNastaveni::IOS);
}

void AdsSdk_moje::Reflect(pf::Fields<AdsSdk_moje>& f) {
    f.Add("externiNastaveni", &AdsSdk_moje::externiNastaveni)
        .Add("videoPlacement", &AdsSdk_moje::videoPlacement)
        .Add("rewardedVideoPlacement", &AdsSdk_moje::rewardedVideoPlacement)
        .Add("bannerPlacement", &AdsSdk_moje::bannerPlacement);
}

void AdsSdk_moje::OnCreate() {
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
}

}  // namespace pondhop
