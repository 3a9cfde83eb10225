#pragma once
// Holds the operations the level progress uses; the rest of the component comes with its own subsystem.
//
// Rewarded adverts: the advert networks per platform and the persistent
// switch that turns them off (tamper-evident "reklamaRewardManagerDeaktivace",
// 1 = off).

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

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
constexpr std::span<const pf::EnumEntry<RewardReklama>> EnumNames(RewardReklama) { return kRewardReklamaNames; }

class ReklamaRewardManager : public pf::Component, public pf::Singleton<ReklamaRewardManager> {
public:
    std::vector<RewardReklama> rewardReklama;    // networks on phones and tablets
    std::vector<RewardReklama> rewardReklamaVR;  // networks in VR

    // Rewarded adverts are switched off (the stored flag is 1).
    static bool Deaktivace();

    // Registers as `instance`; as a root object it survives scene loads.
    void OnCreate() override;
    static void Reflect(pf::Fields<ReklamaRewardManager>& f);
};

}  // namespace pondhop
