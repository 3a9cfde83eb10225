/*
 * Grants rewards. The button's Proved either calls ProvedReward directly or goes through
 * ZobrazRewardReklamu, which steps through the networks picked by VyberSeznam and ends in
 * ProvedReward, or in a dialog when no network is listed. To unlock a level, rewardOdemykaLevel
 * must be set beforehand, and ingameReward too if both a LevelManager and a LevelSpousteniIngame
 * can be found; otherwise metodaReward runs. The step index and rewardZobrazen carry over between
 * requests, and a scene load resets only the index.
 */
#include "services/reklama_reward_manager.h"

#include "input/platformy_manager.h"
#include "levels/level_manager.h"
#include "levels/level_spousteni.h"
#include "levels/level_spousteni_ingame.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "settings/hudba_manager.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
const std::string kKlic = "reklamaRewardManagerDeaktivace";

// Names for the log only. They need not match the reflected names: Applovin is "AppLovin" here and
// "Applovin" in kRewardReklamaNames. The "?" is reached only by a number outside the enum, and a
// new enumerator needs its own case.
const char* JmenoSite(RewardReklama r) {
    switch (r) {
        case RewardReklama::AdColony:
            return "AdColony";
        case RewardReklama::Applovin:
            return "AppLovin";
        case RewardReklama::Chartboost:
            return "Chartboost";
        case RewardReklama::AdsSdk:
            return "AdsSdk";
        case RewardReklama::Vungle:
            return "Vungle";
        case RewardReklama::Immersv:
            return "Immersv";
        case RewardReklama::VirtualSky:
            return "VirtualSky";
        case RewardReklama::ColorTV:
            return "ColorTV";
    }
    return "?";
}
}  // namespace

void ReklamaRewardManager::Reflect(pf::Fields<ReklamaRewardManager>& f) {
    f.Add("debugDostupnost", &ReklamaRewardManager::debugDostupnost)
        .Add("rewardReklama", &ReklamaRewardManager::rewardReklama)
        .Add("rewardReklamaTV", &ReklamaRewardManager::rewardReklamaTV)
        .Add("rewardReklamaVR", &ReklamaRewardManager::rewardReklamaVR)
        .Add("rewardReklamaAR", &ReklamaRewardManager::rewardReklamaAR)
        .Add("rewardOdemykaLevel", &ReklamaRewardManager::rewardOdemykaLevel)
        .Add("metodaReward", &ReklamaRewardManager::metodaReward);
}

void ReklamaRewardManager::Bind(pf::Methods<ReklamaRewardManager>& m) {
    m.Add("ZobrazRewardReklamu", &ReklamaRewardManager::ZobrazRewardReklamu)
        .Add("ProvedReward", &ReklamaRewardManager::ProvedReward)
        .Add("PredRewardem", &ReklamaRewardManager::PredRewardem)
        .Add("PoRewardu", &ReklamaRewardManager::PoRewardu);
}

// The list is chosen at once, so it is ready before the first scene-load callback, and again after
// each load, because the VR, AR or TV answer may differ by then.
void ReklamaRewardManager::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    VyberSeznam();
    pf::SceneManager::OnSceneLoaded(*this, [this](const pf::SceneInfo&) { VyberSeznam(); });
}

// Until this runs, Deaktivace() still answers with the value stored by an earlier run, or false if
// there is none.
void ReklamaRewardManager::OnStart() {
    SetDeaktivace(true);
}

bool ReklamaRewardManager::Deaktivace() {
    return pf::SecurePrefs().GetInt(kKlic, 0) == 1;
}

void ReklamaRewardManager::SetDeaktivace(bool deaktivace) {
    pf::SecurePrefs().SetInt(kKlic, deaktivace ? 1 : 0);
    pf::Log(deaktivace ? "ReklamaRewardManager: Bude do priste deaktivovana"
                       : "ReklamaRewardManager: Bude do priste aktivovana");
}

// The first match wins in the order VR, AR, TV, then the general list. The chosen list is copied,
// so later edits to the source lists have no effect until the next call. The index returns to -1
// because an old position could lie outside the new list.
void ReklamaRewardManager::VyberSeznam() {
    if (VR_System::MamVR()) {
        rewardReklamaPouzita = rewardReklamaVR;
        if (rewardReklamaVR.size() > 1) {
            pf::Log(
                "<color=red>ReklamaRewardManager: Pro VR se muze pouzit pouze jedna reklama, dalsi se nikdy "
                "nezavolaji</color>");
        }
    } else if (VR_System::MamAR()) {
        rewardReklamaPouzita = rewardReklamaAR;
    } else if (PlatformyManager::MamTV()) {
        rewardReklamaPouzita = rewardReklamaTV;
        if (rewardReklamaTV.size() > 1) {
            pf::Log(
                "<color=red>ReklamaRewardManager: Pro TV se muze pouzit pouze jedna reklama, dalsi se nikdy "
                "nezavolaji</color>");
        }
    } else {
        rewardReklamaPouzita = rewardReklama;
    }
    jakaRewardReklama = -1;
}

// Each request moves one network on. With two networks, requests use index 0, then 1; the third
// reaches 2, resets to -1, clears rewardZobrazen and calls itself, which uses index 0 again.
void ReklamaRewardManager::ZobrazRewardReklamu() {
    if (Deaktivace()) {
        pf::Log("ReklamaRewardManager: Deaktivovano, reward udelen primo");
        ProvedReward();
        return;
    }
    ++jakaRewardReklama;
    if (jakaRewardReklama >= static_cast<int>(rewardReklamaPouzita.size())) {
        jakaRewardReklama = -1;
        // Clearing rewardZobrazen before the nested call ends the recursion. With an empty list
        // the nested call is past the end again, finds the flag false and shows the dialog.
        if (!rewardZobrazen) {
            RewardNeniDostupny();
            return;
        }
        rewardZobrazen = false;
        ZobrazRewardReklamu();
        pf::Log("ReklamaRewardManager: Nejaky reward byl zobrazen, zkousim znova");
        return;
    }
    pf::Log(std::string("ReklamaRewardManager: ") +
            JmenoSite(rewardReklamaPouzita[static_cast<size_t>(jakaRewardReklama)]));
    ProvedReward();
}

// Marks a reward as given first, whatever the outcome below, since ZobrazRewardReklamu relies on
// that flag to start the list over.
void ReklamaRewardManager::ProvedReward() {
    rewardZobrazen = true;
    if (!rewardOdemykaLevel) {
        if (metodaReward.HasEntries()) {
            metodaReward.Invoke();
            pf::Log("ReklamaRewardManager: Nastaveny reward");
        } else {
            pf::Log(
                "<color=red>ReklamaRewardManager: Metoda pro reward nebyla nastavena!\nPrirad metodu do "
                "metodaReward, bez ()</color>");
        }
        return;
    }
    LevelManager* lm = pf::FindObjectOfType<LevelManager>();
    LevelSpousteniIngame* lsi = pf::FindObjectOfType<LevelSpousteniIngame>();
    // The menu unlock needs the level script recorded in jakyLevelSpoustimRewardemSkript; if that
    // is gone or was not set, only a log entry results.
    const auto vMenu = [] {
        pf::Log("ReklamaRewardManager: Odemykam v menu");
        if (LevelSpousteni* spousteni = LevelManager::jakyLevelSpoustimRewardemSkript.Get()) {
            spousteni->RewardOdemknutiLevelu();
        } else {
            pf::Log("<color=red>RRM: zadny level ke spusteni rewardem nebyl zaznamenan</color>");
        }
    };
    // Uses lsi without a check, so it may be called only from branches where lsi was found.
    const auto vLevelu = [lsi] {
        pf::Log("ReklamaRewardManager: Odemykam v levelu");
        lsi->RewardOdemknutiLevelu();
    };
    // With both objects present the scene alone cannot tell menu from level, so ingameReward
    // decides, and if unset nothing is unlocked. Otherwise the presence of lsi decides: without it
    // the menu path runs, even if lm is missing too.
    if (lm && lsi) {
        if (!ingameReward) {
            pf::Log("<color=red>RRM: IngameReward nebyl nastaven!</color>");
        } else if (*ingameReward) {
            vLevelu();
        } else {
            vMenu();
        }
    } else if (!lsi) {
        vMenu();
    } else {
        vLevelu();
    }
    // Cleared even when no level was unlocked, so the next reward goes to metodaReward unless the
    // flag is set again. ingameReward keeps its value.
    rewardOdemykaLevel = false;
}

// Notes the collection before stopping the music, so the saved name does not depend on what
// stopping does to posledniKolekce.
void ReklamaRewardManager::PredRewardem() {
    if (HudbaManager* hudba = HudbaManager::instance.Get()) {
        kolekcePredRewardem = HudbaManager::posledniKolekce;
        hudba->ZastavHudbu();
    }
}

// The text "null" means there is nothing to resume. Resetting to it at the end keeps a second call
// from restarting the music, and it also drops the saved name when no music manager exists.
void ReklamaRewardManager::PoRewardu() {
    HudbaManager* hudba = HudbaManager::instance.Get();
    if (hudba && kolekcePredRewardem != "null") {
        hudba->SpustHudbuNovou(kolekcePredRewardem);
    }
    kolekcePredRewardem = "null";
}

// The VR text appears only in VR with no VR network configured; other cases get the general one.
// Without a DialogManager only the log entry remains.
void ReklamaRewardManager::RewardNeniDostupny() {
    const std::string text = VR_System::MamVR() && rewardReklamaVR.empty()
                                 ? GUILokalizaceManager::LokalizaceRewardVRNemam()
                                 : GUILokalizaceManager::LokalizaceRewardNeniDustupny();
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->ZobrazDialog(text);
    }
    pf::Log("ReklamaRewardManager: Zadna reward reklama neni dostupna");
}

void ReklamaRewardTlacitko::Reflect(pf::Fields<ReklamaRewardTlacitko>& f) {
    f.Add("schovejDostaneReward", &ReklamaRewardTlacitko::schovejDostaneReward)
        .Add("desktopDostaneReward", &ReklamaRewardTlacitko::desktopDostaneReward)
        .Add("VRDostaneRewardAndroid", &ReklamaRewardTlacitko::VRDostaneRewardAndroid)
        .Add("VRDostaneRewardIOS", &ReklamaRewardTlacitko::VRDostaneRewardIOS);
}

void ReklamaRewardTlacitko::Bind(pf::Methods<ReklamaRewardTlacitko>& m) {
    m.Add("Proved", &ReklamaRewardTlacitko::Proved);
}

// Hides the object only after a direct grant; a reward reached through ZobrazRewardReklamu leaves
// it visible.
void ReklamaRewardTlacitko::DostaneReward(ReklamaRewardManager& rrm) {
    rrm.ProvedReward();
    if (pf::GameObject* o = schovejDostaneReward.Get()) {
        o->SetActive(false);
    }
}

// Without a manager the click does nothing and gives no reward. An empty network list is handled
// here, so this button grants the reward where ZobrazRewardReklamu would show the dialog.
void ReklamaRewardTlacitko::Proved() {
    ReklamaRewardManager* rrm = ReklamaRewardManager::instance.Get();
    if (!rrm) {
        return;
    }
    if (ReklamaRewardManager::Deaktivace() || !rrm->MamNastavenouReklamu()) {
        DostaneReward(*rrm);
        pf::Log("RReward: Bud je deaktivovana nebo neni nastavena");
        return;
    }
    const pf::DeviceProfile& d = pf::Device();
    // In VR the flag of the running platform decides, while in the editor either flag is enough.
    // On an Android headset with only VRDostaneRewardIOS set, all three terms are false and the
    // request goes to ZobrazRewardReklamu. Outside VR only desktops can be granted directly.
    const bool primo = VR_System::MamVR()
                           ? (VRDostaneRewardAndroid && d.platform == pf::RuntimePlatform::Android) ||
                                 (VRDostaneRewardIOS && d.platform == pf::RuntimePlatform::IPhone) ||
                                 (d.isEditor && (VRDostaneRewardAndroid || VRDostaneRewardIOS))
                           : desktopDostaneReward && PlatformyManager::MamDesktop();
    if (primo) {
        DostaneReward(*rrm);
    } else {
        rrm->ZobrazRewardReklamu();
    }
}

}  // namespace pondhop
