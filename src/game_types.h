#pragma once
// Registration of every game component type with the scene type registry.

namespace pf {
class TypeRegistry;
}

namespace pondhop {

// Registers the game's component types; call once per registry.
void RegisterGameTypes(pf::TypeRegistry& registry);

}  // namespace pondhop
