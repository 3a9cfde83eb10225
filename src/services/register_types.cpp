/*
 * Ties each service component class to a text name in the registry it is given. The names repeat
 * the C++ class names letter for letter and none occurs twice, so renaming a class means deciding
 * what happens to its registered name as well.
 */
#include "game_types.h"

#include "platform/core/type_registry.h"
#include "services/analytics_manager.h"
#include "services/analytics_tlacitko.h"
#include "services/everyplay_manager.h"
#include "services/gui_otevri_web.h"
#include "services/otravny_manager.h"
#include "services/reklama_manager.h"
#include "services/reklama_reward_manager.h"
#include "services/selfpromo_ikonka.h"
#include "services/selfpromo_manager.h"

namespace pondhop {

// One header can supply several of these types: AdsSdk_moje comes from reklama_manager.h and
// ReklamaRewardTlacitko from reklama_reward_manager.h. A class added to an existing header still
// needs its own line here.
void RegisterServiceComponents(pf::TypeRegistry& r) {
    r.Register<EveryplayManager>("EveryplayManager");
    r.Register<EveryplaySdilej>("EveryplaySdilej");
    r.Register<EveryplayToggle>("EveryplayToggle");
    r.Register<KongregateManager>("KongregateManager");
    r.Register<GameArterManager>("GameArterManager");
    r.Register<OxylabsManager>("OxylabsManager");
    r.Register<GUIOtevriWeb>("GUIOtevriWeb");
    r.Register<GUIOtevriStore>("GUIOtevriStore");
    r.Register<AnalyticsManager>("AnalyticsManager");
    r.Register<AnalyticsTlacitko>("AnalyticsTlacitko");
    r.Register<ReklamaRewardManager>("ReklamaRewardManager");
    r.Register<ReklamaRewardTlacitko>("ReklamaRewardTlacitko");
    r.Register<ReklamaManager>("ReklamaManager");
    r.Register<AdsSdk_moje>("AdsSdk_moje");
    r.Register<OtravnyManager>("OtravnyManager");
    r.Register<SelfPromoManager>("SelfPromoManager");
    r.Register<SelfPromoIkonka>("SelfPromoIkonka");
}

}  // namespace pondhop
