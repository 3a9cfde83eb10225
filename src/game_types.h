#pragma once
// Registration of every game component type with the scene type registry.

namespace pf {
class TypeRegistry;
}

namespace pondhop {

// Registers the game's component types; call once per registry.
void RegisterGameTypes(pf::TypeRegistry& registry);

// One per subsystem folder (its register_types.cpp), called by RegisterGameTypes.
void RegisterCoreComponents(pf::TypeRegistry& registry);
void RegisterFrogComponents(pf::TypeRegistry& registry);
void RegisterVehicleComponents(pf::TypeRegistry& registry);
void RegisterCharacterComponents(pf::TypeRegistry& registry);
void RegisterLevelComponents(pf::TypeRegistry& registry);
void RegisterUiComponents(pf::TypeRegistry& registry);
void RegisterInputComponents(pf::TypeRegistry& registry);
void RegisterVrComponents(pf::TypeRegistry& registry);
void RegisterScoreComponents(pf::TypeRegistry& registry);
void RegisterSettingComponents(pf::TypeRegistry& registry);
void RegisterServiceComponents(pf::TypeRegistry& registry);

}  // namespace pondhop
