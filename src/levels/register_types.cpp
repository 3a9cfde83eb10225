#include "game_types.h"

#include "levels/level_spousteni_ingame.h"
#include "platform/type_registry.h"

namespace pondhop {

void RegisterLevelComponents(pf::TypeRegistry& r) {
    r.Register<LevelSpousteniIngame>("LevelSpousteniIngame");
}

}  // namespace pondhop
