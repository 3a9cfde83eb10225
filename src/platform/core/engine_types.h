#pragma once
// Components of the engine layer itself that scene files use directly.

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pf {

enum class Primitive : int32_t { None = 0, Box, Sphere, Capsule, Cylinder, Plane, Wedge, Grid };
inline constexpr EnumEntry<Primitive> kPrimitiveNames[] = {
    {"none", Primitive::None},       {"box", Primitive::Box},           {"sphere", Primitive::Sphere},
    {"capsule", Primitive::Capsule}, {"cylinder", Primitive::Cylinder}, {"plane", Primitive::Plane},
    {"wedge", Primitive::Wedge},     {"grid", Primitive::Grid}};
constexpr std::span<const EnumEntry<Primitive>> EnumNames(Primitive) {
    return kPrimitiveNames;
}

// The shape of a drawn primitive, in the object's local units (m).
struct MeshShape {
    Primitive primitive = Primitive::None;
    Vector3 size = Vector3::One;  // box, plane (x, z), wedge, grid (x, z)
    float radius = 0.5f;          // sphere, capsule, cylinder
    float height = 2.f;           // capsule (end to end), cylinder
    int32_t subdivisions = 10;    // grid cells per side, 1…256
    // A glTF model (.glb) under content/ drawn instead of the primitive. The
    // primitive, when also given, still shapes MeshColliders and the navigation
    // bake; other colliders keep their own shapes either way.
    AssetRef asset;

    static void Reflect(Fields<MeshShape>& f);
};

struct MaterialSettings {
    Color color = Color::White;
    AssetRef texture;
    Color emission = Color::Black;
    // Texture repeats per metre of world space on primitives (their texture is
    // projected from the three axes), per uv unit on models.
    Vector2 tiling{1.f, 1.f};

    static void Reflect(Fields<MaterialSettings>& f);
};

// Draws a primitive or a model with a material (the "mesh"/"material" shorthand of
// scene objects). Disabled = not drawn.
class MeshRenderer : public Component {
public:
    MeshShape shape;
    MaterialSettings material;

    static void Reflect(Fields<MeshRenderer>& f);
};

// Writes `text` to the log when first enabled (boot markers, fixtures).
class StartMessage : public Component {
public:
    std::string text;

    void OnStart() override;
    static void Reflect(Fields<StartMessage>& f);
};

}  // namespace pf
