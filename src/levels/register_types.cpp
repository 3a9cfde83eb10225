/*
 * Ties the level components to the text names they are registered under. Each name is a literal
 * the compiler does not compare with the class, so renaming a class leaves its registered name as
 * it was, and a new component needs both its include and its line here.
 */
#include "game_types.h"

#include "levels/dont_destroy.h"
#include "levels/level_manager.h"
#include "levels/level_spousteni.h"
#include "levels/level_spousteni_ingame.h"
#include "levels/level_system.h"
#include "levels/metody_manager.h"
#include "levels/nacti_scenu.h"
#include "levels/nacti_scenu_init.h"
#include "levels/system_manager.h"
#include "levels/typ_levelu_ikonka.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterLevelComponents(pf::TypeRegistry& r) {
    r.Register<LevelSpousteniIngame>("LevelSpousteniIngame");
    r.Register<LevelSystem>("LevelSystem");
    r.Register<MetodyManager>("MetodyManager");
    r.Register<LevelManager>("LevelManager");
    r.Register<LevelSpousteni>("LevelSpousteni");
    r.Register<TypLeveluIkonka>("TypLeveluIkonka");
    r.Register<NactiScenu>("NactiScenu");
    r.Register<NactiScenuInit>("NactiScenuInit");
    r.Register<SystemManager>("SystemManager");
    r.Register<DontDestroy>("DontDestroy");
}

}  // namespace pondhop
