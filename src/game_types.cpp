#include "game_types.h"

#include "platform/runtime/engine_registry.h"

namespace pondhop {

void RegisterGameTypes(pf::TypeRegistry& registry) {
    // Game types are registered after the engine's, which some of them extend.
    pf::RegisterEngineTypes();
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
