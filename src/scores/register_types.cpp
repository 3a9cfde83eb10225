/*
 * Enters the score components in a pf::TypeRegistry, each under a string equal to its class name.
 * The function keeps no state of its own and works only on the registry passed in.
 */
#include "game_types.h"

#include "platform/core/type_registry.h"
#include "scores/achievementy_manager.h"
#include "scores/achievementy_splneny.h"
#include "scores/herni_sluzby_manager.h"
#include "scores/herni_sluzby_tlacitko.h"
#include "scores/nejlepsi_skore_manager.h"
#include "scores/oculus_deeplink.h"
#include "scores/oculus_manager.h"
#include "scores/skore_manager.h"
#include "scores/skore_manager_tabulka.h"

namespace pondhop {

void RegisterScoreComponents(pf::TypeRegistry& r) {
    // The string is independent of the C++ identifier, so renaming a class does not change its
    // registered name.
    r.Register<NejlepsiSkoreManager>("NejlepsiSkoreManager");
    r.Register<SkoreManager>("SkoreManager");
    r.Register<HerniSluzbyManager>("HerniSluzbyManager");
    r.Register<OculusManager>("OculusManager");
    r.Register<SkoreManagerTabulka>("SkoreManagerTabulka");
    r.Register<AchievementyManager>("AchievementyManager");
    r.Register<OculusDeeplink>("OculusDeeplink");
    r.Register<HerniSluzbyTlacitko>("HerniSluzbyTlacitko");
    r.Register<AchievementySplneny>("AchievementySplneny");
}

}  // namespace pondhop
