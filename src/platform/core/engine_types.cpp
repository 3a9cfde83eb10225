#include "platform/core/engine_types.h"

#include "platform/render/camera.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

namespace pf {

void MeshShape::Reflect(Fields<MeshShape>& f) {
    f.Add("primitive", &MeshShape::primitive)
        .Add("size", &MeshShape::size)
        .Add("radius", &MeshShape::radius)
        .Add("height", &MeshShape::height)
        .Add("subdivisions", &MeshShape::subdivisions);
}

void MaterialSettings::Reflect(Fields<MaterialSettings>& f) {
    f.Add("color", &MaterialSettings::color)
        .Add("texture", &MaterialSettings::texture)
        .Add("emission", &MaterialSettings::emission);
}

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
    f.Add("shape", &MeshRenderer::shape).Add("material", &MeshRenderer::material);
}

void StartMessage::OnStart() { Log(text); }

void StartMessage::Reflect(Fields<StartMessage>& f) { f.Required("text", &StartMessage::text); }

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<StartMessage>("StartMessage");
    registry.Register<Camera>("Camera");
    registry.Register<FlareLayer>("FlareLayer");
    RegisterPresentationTypes(registry);
    RegisterUiTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterPhysicsTypes(registry);
}

}  // namespace pf
