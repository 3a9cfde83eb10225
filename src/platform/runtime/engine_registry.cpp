/*
 * Fills the shared type registry with the engine's component types, four directly and the rest
 * through one function per module; it must run before those types are looked up by name.
 */
#include "platform/runtime/engine_registry.h"

#include "platform/core/engine_types.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace pf {

void RegisterEngineTypes() {
    // The lambda initialises a static local, so the language runs it once, even with concurrent
    // first callers.
    static const bool registered = [] {
        TypeRegistry& registry = Types();
        registry.Register<MeshRenderer>("MeshRenderer");
        registry.Register<StartMessage>("StartMessage");
        registry.Register<Camera>("Camera");
        registry.Register<FlareLayer>("FlareLayer");
        RegisterPresentationTypes(registry);
        RegisterUiTypes(registry);
        RegisterNavigationTypes(registry);
        RegisterPhysicsTypes(registry);
        return true;
    }();
    (void)registered;
}

}  // namespace pf
