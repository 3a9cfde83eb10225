#pragma once
// The engine layer's own component types, registered by name for scene files.

namespace pf {

// Registers every engine component type (meshes, cameras, presentation, UI,
// navigation, physics) in `Types()`. Safe to call any number of times; only
// the first call registers.
void RegisterEngineTypes();

}  // namespace pf
