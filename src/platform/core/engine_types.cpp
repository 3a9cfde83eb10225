/*
 * Binds the engine components' fields to text names and logs the start message. A renderer binds
 * its shape and material as whole structs, whose own `Reflect` functions bind the fields inside.
 */
#include "platform/core/engine_types.h"

#include "platform/core/log.h"

namespace pf {

void MeshShape::Reflect(Fields<MeshShape>& f) {
    f.Add("primitive", &MeshShape::primitive)
        .Add("size", &MeshShape::size)
        .Add("radius", &MeshShape::radius)
        .Add("height", &MeshShape::height)
        .Add("subdivisions", &MeshShape::subdivisions)
        .Add("asset", &MeshShape::asset);
}

void MaterialSettings::Reflect(Fields<MaterialSettings>& f) {
    f.Add("color", &MaterialSettings::color)
        .Add("texture", &MaterialSettings::texture)
        .Add("emission", &MaterialSettings::emission)
        .Add("tiling", &MaterialSettings::tiling);
}

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
    f.Add("shape", &MeshRenderer::shape).Add("material", &MeshRenderer::material);
}

void StartMessage::OnStart() {
    Log(text);
}

void StartMessage::Reflect(Fields<StartMessage>& f) {
    // The one field here bound with `Required` instead of `Add`.
    f.Required("text", &StartMessage::text);
}

}  // namespace pf
