#include "game_types.h"

namespace pondhop {

void RegisterGameTypes(pf::TypeRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterFrogComponents(registry);
    RegisterVehicleComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterLevelComponents(registry);
    RegisterUiComponents(registry);
    RegisterInputComponents(registry);
    RegisterVrComponents(registry);
    RegisterScoreComponents(registry);
    RegisterSettingComponents(registry);
    RegisterServiceComponents(registry);
}

}  // namespace pondhop
