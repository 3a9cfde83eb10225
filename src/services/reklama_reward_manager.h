#pragma once
// Rewarded adverts: a reward (usually unlocking a locked level) in return for
// an advert. The persistent switch (tamper-evident
// "reklamaRewardManagerDeaktivace", 1 = off) is turned off at every start, so
// every request grants the reward at once; walking the network list only logs
// the network and grants as well. No advert is played in this game.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

enum class RewardReklama : int32_t {
    AdColony = 0,
    Applovin = 1,
    Chartboost = 2,
    AdsSdk = 3,
    Vungle = 4,
    Immersv = 5,
    VirtualSky = 6,
    ColorTV = 7,
};
inline constexpr pf::EnumEntry<RewardReklama> kRewardReklamaNames[] = {
    {"AdColony", RewardReklama::AdColony},     {"Applovin", RewardReklama::Applovin},
    {"Chartboost", RewardReklama::Chartboost}, {"AdsSdk", RewardReklama::AdsSdk},
    {"Vungle", RewardReklama::Vungle},         {"Immersv", RewardReklama::Immersv},
    {"VirtualSky", RewardReklama::VirtualSky}, {"ColorTV", RewardReklama::ColorTV}};
constexpr std::span<const pf::EnumEntry<RewardReklama>> EnumNames(RewardReklama) {
    return kRewardReklamaNames;
}

class ReklamaRewardManager : public pf::Component, public pf::Singleton<ReklamaRewardManager> {
public:
    float debugDostupnost = 50.f;                // % chance of a simulated available advert (test aid)
    std::vector<RewardReklama> rewardReklama;    // networks on phones and tablets
    std::vector<RewardReklama> rewardReklamaTV;  // on TV (only one is meant)
    std::vector<RewardReklama> rewardReklamaVR;  // in VR (only one is meant)
    std::vector<RewardReklama> rewardReklamaAR;
    bool rewardOdemykaLevel = false;  // the next reward unlocks a level; cleared after it
    pf::SceneEvent metodaReward;      // the reward when no level is unlocked

    // Where a level reward applies: true in a level, false in the menu, unset = not said.
    static inline std::optional<bool> ingameReward;
    static std::optional<bool> IngameReward() { return ingameReward; }

    std::vector<RewardReklama> rewardReklamaPouzita;
    int jakaRewardReklama = -1;
    bool rewardZobrazen = false;
    std::string kolekcePredRewardem = "null";  // the music stopped by PredRewardem

    // Rewarded adverts are switched off (the stored flag is 1).
    static bool Deaktivace();
    void SetDeaktivace(bool deaktivace);
    bool MamNastavenouReklamu() const { return !rewardReklamaPouzita.empty(); }

    void ZobrazRewardReklamu();
    void ProvedReward();
    void RewardNeniDostupny();
    // Around an advert: stop the music (when a music manager exists), then
    // start the collection that was playing again.
    void PredRewardem();
    void PoRewardu();

    // Registers as `instance`; as a root object it survives scene loads.
    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<ReklamaRewardManager>& f);
    static void Bind(pf::Methods<ReklamaRewardManager>& m);

private:
    void VyberSeznam();
};

// The button that asks for a reward; grants it directly where no advert would
// play (switch on, no network, desktop, VR) and hides `schovejDostaneReward` then.
class ReklamaRewardTlacitko : public pf::Component {
public:
    pf::Ref<pf::GameObject> schovejDostaneReward;
    bool desktopDostaneReward = true;
    bool VRDostaneRewardAndroid = true;
    bool VRDostaneRewardIOS = true;

    void Proved();

    static void Reflect(pf::Fields<ReklamaRewardTlacitko>& f);
    static void Bind(pf::Methods<ReklamaRewardTlacitko>& m);

private:
    void DostaneReward(ReklamaRewardManager& rrm);
};

}  // namespace pondhop
