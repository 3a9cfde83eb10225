#pragma once
// Drawn things as state: materials, mesh vertices, sprites, lines, 3D text,
// particle effects, lights, image effects and render settings. Headless runs
// keep the state (tests assert on it); the window build draws from it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_types.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pf {

template <class T>
class Methods;

class TypeRegistry;

// ---- materials ----

// A material's values. Texture paths are asset paths ("assets/textures/x.png"), "" = none.
struct Material {
    std::string name;  // the asset path it came from (+ " (own)" for a copy), "" for an inline material
    Color color = Color::White;  // RGBA 0…1
    std::string mainTexture;
    std::string normalMap;
    Color emission = Color::Black;
    Vector2 mainTextureOffset;           // UV units; scrolling water writes these
    Vector2 mainTextureScale{1.f, 1.f};  // repeats per metre (primitives) or per uv unit (models)
    Vector2 normalMapOffset;
};
using MaterialPtr = std::shared_ptr<Material>;

// The one shared instance of a material asset, a JSON file
//   {"color": "#RRGGBB[AA]" or [r,g,b,a], "texture": "asset:…", "normalMap": "asset:…", "emission": colour,
//    "tiling": [x, y]}
// (every key optional). A missing or bad file logs a line naming it and yields
// a shared white material under that name, so the result is never null.
MaterialPtr LoadMaterial(std::string_view assetPath);

// The materials a mesh renderer draws with, slot by slot ("MaterialSlots" in
// scene files: {"materials": ["asset:assets/materials/water.json", …]}).
// Without assets the renderer's inline `material` settings are slot 0, owned
// by that renderer. Slots that come from assets are shared with every other
// renderer using the asset until Material() makes an own copy.
class MaterialSlots : public Component {
public:
    std::vector<AssetRef> materials;  // scene: shared assets, one per slot

    int Count();
    // The renderer's own copy of slot `index`: copied from the shared material
    // on first use, afterwards edits affect this renderer only.
    pf::Material& Material(int index = 0);
    // The material of slot `index` as shared: edits affect every renderer using it.
    pf::Material& SharedMaterial(int index = 0);
    // Draws slot `index` with `material` (shared again); swaps and restores
    // quality materials. Ignored (logged) for a null material.
    void SetSharedMaterial(MaterialPtr material, int index = 0);
    // The instance slot `index` uses now (shared or own), for comparisons.
    MaterialPtr Get(int index = 0);

    static void Reflect(Fields<MaterialSlots>& f);

private:
    struct Slot {
        MaterialPtr material;
        bool own = false;
    };
    void Fill();
    Slot* At(int index);  // nullptr (logged) when out of range

    std::vector<Slot> slots;
    bool filled = false;
    pf::Material scratch;  // receives writes to a bad index
};

// The object's material slots, added (from the inline settings) when missing.
MaterialSlots& MaterialsOf(MeshRenderer& renderer);

// ---- meshes ----

// A triangle mesh in the renderer's local units. Triangles are vertex index
// triples, clockwise seen from the front (the left-handed convention).
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, unit length
    std::vector<int32_t> triangles;
};

// A grid (size.x × size.z, `subdivisions` cells per side) or plane (one cell)
// in the local xz plane, centred, normals up. Other primitives give an empty mesh.
MeshData BuildFlatMesh(const MeshShape& shape);

// An editable copy of the vertices of a mesh renderer's grid or plane (the
// raft level's waves move them). Swapping the renderer's `shape` discards the
// edits: the next access rebuilds from the new shape.
class EditableMesh : public Component {
public:
    // Copies of the current arrays.
    std::vector<Vector3> Vertices();
    std::vector<Vector3> Normals();
    const std::vector<int32_t>& Triangles();
    int VertexCount();
    // Replaces the vertices; a list of another length is refused with a log line.
    void SetVertices(std::vector<Vector3> vertices);
    // Per-vertex normals from the area-weighted normals of the adjacent triangles.
    void RecalculateNormals();
    // Changes whenever the arrays change (a rebuild for a new shape, new
    // vertices, new normals), so a renderer re-reads them only then. Never
    // the same for two meshes.
    uint64_t Version();

private:
    void Sync();
    MeshData mesh;
    MeshShape builtFrom;
    bool built = false;
    uint64_t version = 0;
};

// The object's editable mesh, added when missing. Logs once when the
// renderer's primitive is not a grid or plane (the mesh is then empty).
EditableMesh& EditableMeshOf(MeshRenderer& renderer);

// ---- other renderers ----

class SpriteRenderer : public Component {
public:
    AssetRef sprite;  // a picture under content/; empty = draws nothing
    Color color = Color::White;

    static void Reflect(Fields<SpriteRenderer>& f);
};

// A polyline (the controller's pointer beam).
class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;  // local unless useWorldSpace (m)
    bool useWorldSpace = false;
    float width = 0.02f;  // (m)
    Color color = Color::White;

    static void Reflect(Fields<LineRenderer>& f);
};

// Text drawn in the world.
class TextMesh : public Component {
public:
    std::string text;
    AssetRef font;               // empty = the built-in font
    float characterSize = 0.1f;  // (m) per font unit
    int32_t fontSize = 32;
    Color color = Color::White;

    static void Reflect(Fields<TextMesh>& f);
};

// Shows or hides every renderer on the object (mesh, sprite, line, text).
void SetRenderersVisible(GameObject& object, bool visible);
// Tints every renderer on the object: a mesh's own material of slot 0, a
// sprite's, line's or text's colour.
void SetRenderersColor(GameObject& object, const Color& color);

// ---- particle effects ----

// A particle emitter's state. It plays on every enable when `playOnAwake`
// (so hiding and showing the object restarts it) and stops on disable.
// Time runs on game time.
class ParticleSystem : public Component {
public:
    float rate = 10.f;           // emission (particles/s), >= 0; 0 stops new particles
    Color color = Color::White;  // start colour
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.f;  // (s) a non-looping effect stops after this much game time

    // Starts (or restarts) this effect and, with `withChildren`, every active
    // effect below its object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing; }
    float Time() const { return time; }  // (s) of game time since Play
    // Particles emitted since Play (rate × time, summed per frame).
    float Emitted() const { return emitted; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void Reflect(Fields<ParticleSystem>& f);
    static void Bind(Methods<ParticleSystem>& m);

private:
    void PlaySelf();
    void StopSelf();
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    bool playing = false;
    float time = 0.f;
    float emitted = 0.f;
};

// ---- lights ----

enum class LightType : int32_t { Directional = 0, Point = 1, Spot = 2 };
inline constexpr EnumEntry<LightType> kLightTypeNames[] = {
    {"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}};
constexpr std::span<const EnumEntry<LightType>> EnumNames(LightType) {
    return kLightTypeNames;
}

class Light : public Component {
public:
    LightType type = LightType::Point;
    float intensity = 1.f;  // >= 0, 1 = nominal
    Color color = Color::White;
    float range = 10.f;      // (m) point and spot lights
    float spotAngle = 30.f;  // (degrees) full cone of a spot light

    static void Reflect(Fields<Light>& f);
};

// ---- image effects ----

struct EffectValue {
    std::string name;
    float value = 0.f;
    static void Reflect(Fields<EffectValue>& f);
};

// A post-processing effect on a camera, kept as its type name and named
// numbers: {"effect": "DepthOfField", "values": [{"name": "focalLength", "value": 1.8}]}.
// Lens-flare layers and the like use the same component with their own names.
class ImageEffect : public Component {
public:
    std::string effect;  // "DepthOfField", "Bloom", "LensFlareLayer", …
    std::vector<EffectValue> values;

    // The named value; 0 (logged once per name) when the effect has none.
    float Value(std::string_view name);
    // Sets the named value, adding it when missing.
    void SetValue(std::string_view name, float value);

    static void Reflect(Fields<ImageEffect>& f);

private:
    std::vector<std::string> reported;
};

// ---- render settings ----

// Process-wide drawing settings; scenes set them through SceneRenderSettings.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;  // exponential fog, per metre
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};

    static RenderSettings& Current();
};

// Copies its fields into RenderSettings::Current() when its scene loads.
class SceneRenderSettings : public Component {
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};

    void OnCreate() override;
    static void Reflect(Fields<SceneRenderSettings>& f);
};

// Registers the presentation components: the ones above, Animator, Timeline,
// AudioSource and AudioListener.
void RegisterPresentationTypes(TypeRegistry& registry);

}  // namespace pf
