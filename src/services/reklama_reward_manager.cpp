#include "services/reklama_reward_manager.h"

#include "platform/prefs/prefs.h"

namespace pondhop {

void ReklamaRewardManager::Reflect(pf::Fields<ReklamaRewardManager>& f) {
    f.Add("rewardReklama", &ReklamaRewardManager::rewardReklama)
        .Add("rewardReklamaVR", &ReklamaRewardManager::rewardReklamaVR);
}

void ReklamaRewardManager::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

bool ReklamaRewardManager::Deaktivace() { return pf::SecurePrefs().GetInt("reklamaRewardManagerDeaktivace", 0) == 1; }

}  // namespace pondhop
