/*
 * Holds the state behind drawn things and the rules for changing it: materials loaded from JSON
 * and shared until a renderer asks for its own copy, flat meshes with editable vertices, particle
 * timing, effect values and render settings. Material slots and editable meshes are built lazily,
 * so their accessors go through Fill() or Sync() before touching the data. Loaded materials, the
 * mesh version counter and the current render settings are process-wide, so a change to them
 * reaches beyond one object.
 */
#include "platform/render/render.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/audio.h"
#include "platform/render/timeline.h"
#include "platform/scene/assets.h"
#include "platform/scene/project.h"

namespace pf {

// ---- materials ----

namespace {

// Accepts a colour string or an array of three or four numbers; with three, alpha stays 1. `out`
// is written only on success, so a bad value keeps the colour the material had.
bool ReadColor(const Json& v, Color& out) {
    if (v.is_string()) {
        if (auto c = Color::Parse(v.get<std::string>())) {
            out = *c;
            return true;
        }
        return false;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        return false;
    }
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        channels[i] = v[i].get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Null clears the path. A string must begin with "asset:", whose six characters are cut off:
// "asset:assets/a.png" becomes "assets/a.png". Anything else fails and leaves `out` alone.
bool ReadAssetPath(const Json& v, std::string& out) {
    if (v.is_null()) {
        out.clear();
        return true;
    }
    if (!v.is_string() || v.get<std::string>().rfind("asset:", 0) != 0) {
        return false;
    }
    out = v.get<std::string>().substr(6);
    return true;
}

// Each key is handled by itself: an unknown or bad one is logged and skipped, and the rest of the
// file still applies over the defaults in `out`.
void ReadMaterialFile(const Json& json, std::string_view path, Material& out) {
    const std::string file = "material \"" + std::string(path) + "\"";
    if (!json.is_object()) {
        Log(file + ": expected a JSON object");
        return;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (key == "color") {
            ok = ReadColor(*it, out.color);
        } else if (key == "emission") {
            ok = ReadColor(*it, out.emission);
        } else if (key == "texture") {
            ok = ReadAssetPath(*it, out.mainTexture);
        } else if (key == "tiling") {
            // Both numbers are checked before either is stored, so a half-valid pair changes
            // nothing.
            ok = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
            if (ok) {
                out.mainTextureScale = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            }
        } else if (key == "normalMap") {
            ok = ReadAssetPath(*it, out.normalMap);
        } else if (IsCommentKey(key)) {
            continue;
        } else {
            Log(file + ": unknown key \"" + key + "\"");
            continue;
        }
        if (!ok) {
            Log(file + ": " + key + ": bad value " + QuoteJson(*it));
        }
    }
}

}  // namespace

MaterialPtr LoadMaterial(std::string_view assetPath) {
    static std::map<std::string, MaterialPtr, std::less<>> cache;  // by full path
    // Joins the resolved path and the path as given. The same asset path resolving to a different
    // file gets a new entry, and two spellings of one file stay separate materials, each with its
    // own name.
    const std::string key = Assets::FullPath(assetPath) + "|" + std::string(assetPath);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    auto material = std::make_shared<Material>();
    material->name = std::string(assetPath);
    if (const Json* json = Assets::Json(assetPath)) {
        ReadMaterialFile(*json, assetPath, *material);
    }
    // Stored even when the file was missing or bad, so later calls return the same default
    // material without reading again. The cache holds a reference, so edits to a shared material
    // last as long as the process.
    cache.emplace(key, material);
    return material;
}

void MaterialSlots::Reflect(Fields<MaterialSlots>& f) {
    f.Add("materials", &MaterialSlots::materials);
}

// Builds the slots once, on first access. Changes to `materials` after that have no effect on
// them.
void MaterialSlots::Fill() {
    if (filled) {
        return;
    }
    filled = true;
    for (const AssetRef& ref : materials) {
        slots.push_back({LoadMaterial(ref.path), false});
    }
    // Without assets, one slot is made from the renderer's inline settings, or from a default
    // material when there is no MeshRenderer. The values are copied, so later edits to the inline
    // settings do not reach the slot. It is marked own because nobody else holds it, which spares
    // Material() a copy.
    if (slots.empty()) {
        auto own = std::make_shared<pf::Material>();
        if (const auto* renderer = GetComponent<MeshRenderer>()) {
            own->color = renderer->material.color;
            own->mainTexture = renderer->material.texture.path;
            own->emission = renderer->material.emission;
            own->mainTextureScale = renderer->material.tiling;
        }
        slots.push_back({own, true});
    }
}

// Fills the slots before the range check, so the first access to a valid index succeeds. The slot
// list does not grow after Fill(), which keeps the returned pointer usable.
MaterialSlots::Slot* MaterialSlots::At(int index) {
    Fill();
    if (index < 0 || index >= static_cast<int>(slots.size())) {
        Log("MaterialSlots on \"" + Name() + "\": no material slot " + std::to_string(index) + " (it has " +
            std::to_string(slots.size()) + ")");
        return nullptr;
    }
    return &slots[static_cast<size_t>(index)];
}

int MaterialSlots::Count() {
    Fill();
    return static_cast<int>(slots.size());
}

pf::Material& MaterialSlots::Material(int index) {
    Slot* slot = At(index);
    // A bad index still gets a real object to write to, so callers need no null check; nothing
    // written there reaches a slot.
    if (!slot) {
        return scratch;
    }
    if (!slot->own) {
        // The slot is pointed at a copy, so other renderers keep the shared instance. References
        // taken earlier from SharedMaterial() or Get() still mean the shared one, not this copy.
        slot->material = std::make_shared<pf::Material>(*slot->material);
        slot->material->name += slot->material->name.empty() ? "" : " (own)";
        slot->own = true;
    }
    return *slot->material;
}

pf::Material& MaterialSlots::SharedMaterial(int index) {
    Slot* slot = At(index);
    return slot ? *slot->material : scratch;
}

// Clearing the own flag makes the next Material() call copy again, so the instance passed in is
// not edited through it. A null material is refused because the accessors dereference the slot's
// pointer unchecked.
void MaterialSlots::SetSharedMaterial(MaterialPtr material, int index) {
    if (!material) {
        Log("MaterialSlots on \"" + Name() + "\": cannot draw with no material (slot " +
            std::to_string(index) + ")");
        return;
    }
    if (Slot* slot = At(index)) {
        *slot = {std::move(material), false};
    }
}

MaterialPtr MaterialSlots::Get(int index) {
    Slot* slot = At(index);
    return slot ? slot->material : nullptr;
}

// Adding the component does not fill it; the inline settings are read at the first slot access.
MaterialSlots& MaterialsOf(MeshRenderer& renderer) {
    if (auto* slots = renderer.GetComponent<MaterialSlots>()) {
        return *slots;
    }
    return renderer.GetGameObject().AddComponent<MaterialSlots>();
}

// ---- meshes ----

MeshData BuildFlatMesh(const MeshShape& shape) {
    MeshData mesh;
    int cells = 0;
    if (shape.primitive == Primitive::Grid) {
        // A count of zero or less becomes one cell, and 256 cells cap the mesh at 257 × 257 =
        // 66,049 vertices.
        cells = std::clamp(shape.subdivisions, 1, 256);
    } else if (shape.primitive == Primitive::Plane) {
        cells = 1;
    } else {
        return mesh;
    }
    const int side = cells + 1;
    mesh.vertices.reserve(static_cast<size_t>(side * side));
    for (int iz = 0; iz < side; ++iz) {
        for (int ix = 0; ix < side; ++ix) {
            // Runs from -0.5 to 0.5 so the mesh is centred: with size.x 10 and two cells, x is -5,
            // 0 and 5.
            const float u = static_cast<float>(ix) / static_cast<float>(cells) - 0.5f;
            const float v = static_cast<float>(iz) / static_cast<float>(cells) - 0.5f;
            mesh.vertices.push_back({u * shape.size.x, 0.f, v * shape.size.z});
        }
    }
    mesh.normals.assign(mesh.vertices.size(), Vector3::Up);
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            // Vertices are stored row by row along x. With two cells per side, side is 3, so cell
            // (1, 1) has a = 4 and b = 7 and yields the triangles (4, 7, 5) and (5, 7, 8).
            const int a = iz * side + ix;
            const int b = a + side;  // one row further along +z
            // (a, b, a+1) and (a+1, b, b+1) face +y for a left-handed, clockwise front.
            mesh.triangles.insert(mesh.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return mesh;
}

namespace {
// Versions come from one counter, so no two meshes ever share one: a renderer
// that keys its copies by address cannot mistake a new mesh for an old one.
uint64_t lastMeshVersion = 0;

// Compares every listed field exactly. Radius and height count too, although BuildFlatMesh does
// not use them, so changing either on a grid also triggers a rebuild that drops edits.
bool SameShape(const MeshShape& a, const MeshShape& b) {
    return a.primitive == b.primitive && a.size == b.size && a.radius == b.radius && a.height == b.height &&
           a.subdivisions == b.subdivisions;
}
}  // namespace

// Brings the mesh in line with the renderer's current shape; every public method calls it first.
// An unchanged shape returns early, which is what preserves edited vertices between calls. Without
// a renderer a default MeshShape is used.
void EditableMesh::Sync() {
    const auto* renderer = GetComponent<MeshRenderer>();
    const MeshShape shape = renderer ? renderer->shape : MeshShape{};
    if (built && SameShape(shape, builtFrom)) {
        return;
    }
    // Recorded even if the result is empty, so an unsupported primitive is logged once per shape
    // and not on every access.
    builtFrom = shape;
    built = true;
    version = ++lastMeshVersion;
    mesh = BuildFlatMesh(shape);
    if (mesh.vertices.empty()) {
        Log("EditableMesh on \"" + Name() +
            "\": only grid and plane meshes have editable vertices (this is \"" + EnumName(shape.primitive) +
            "\")");
    }
}

std::vector<Vector3> EditableMesh::Vertices() {
    Sync();
    return mesh.vertices;
}

std::vector<Vector3> EditableMesh::Normals() {
    Sync();
    return mesh.normals;
}

const std::vector<int32_t>& EditableMesh::Triangles() {
    Sync();
    return mesh.triangles;
}

int EditableMesh::VertexCount() {
    Sync();
    return static_cast<int>(mesh.vertices.size());
}

// The length must match because the triangles index into this array and normals are kept one per
// vertex. Normals are left as they were; call RecalculateNormals() afterwards if the lighting
// should follow the new surface.
void EditableMesh::SetVertices(std::vector<Vector3> vertices) {
    Sync();
    if (vertices.size() != mesh.vertices.size()) {
        Log("EditableMesh on \"" + Name() + "\": " + std::to_string(vertices.size()) +
            " vertices given, the mesh has " + std::to_string(mesh.vertices.size()) + "; ignored");
        return;
    }
    mesh.vertices = std::move(vertices);
    version = ++lastMeshVersion;
}

void EditableMesh::RecalculateNormals() {
    Sync();
    // Each vertex gathers the normals of the triangles that use it, and the sums are scaled to
    // unit length at the end.
    std::vector<Vector3> sums(mesh.vertices.size(), Vector3::Zero);
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const auto ia = static_cast<size_t>(mesh.triangles[t]);
        const auto ib = static_cast<size_t>(mesh.triangles[t + 1]);
        const auto ic = static_cast<size_t>(mesh.triangles[t + 2]);
        // Not normalised: longer cross products weigh larger triangles more.
        const Vector3 n =
            Vector3::Cross(mesh.vertices[ib] - mesh.vertices[ia], mesh.vertices[ic] - mesh.vertices[ia]);
        // The length of n is twice the triangle's area, so a triangle of area 2 pulls its corners
        // four times as hard as one of area 0.5.
        sums[ia] += n;
        sums[ib] += n;
        sums[ic] += n;
    }
    for (size_t i = 0; i < sums.size(); ++i) {
        const float length = sums[i].Magnitude();
        // A sum of zero, from degenerate triangles or normals that cancel out, has no direction;
        // up is used instead of dividing by zero.
        mesh.normals[i] = length > 0.f ? sums[i] / length : Vector3::Up;
    }
    version = ++lastMeshVersion;
}

// Syncing first means a shape changed since the last access already shows up as a new number here.
uint64_t EditableMesh::Version() {
    Sync();
    return version;
}

EditableMesh& EditableMeshOf(MeshRenderer& renderer) {
    if (auto* mesh = renderer.GetComponent<EditableMesh>()) {
        return *mesh;
    }
    auto& mesh = renderer.GetGameObject().AddComponent<EditableMesh>();
    mesh.VertexCount();  // builds now, so a wrong primitive is reported at once
    return mesh;
}

// ---- other renderers ----

void SpriteRenderer::Reflect(Fields<SpriteRenderer>& f) {
    f.Add("sprite", &SpriteRenderer::sprite).Add("color", &SpriteRenderer::color);
}

void LineRenderer::Reflect(Fields<LineRenderer>& f) {
    f.Add("positions", &LineRenderer::positions)
        .Add("useWorldSpace", &LineRenderer::useWorldSpace)
        .Add("width", &LineRenderer::width)
        .Add("color", &LineRenderer::color);
}

void TextMesh::Reflect(Fields<TextMesh>& f) {
    f.Add("text", &TextMesh::text)
        .Add("font", &TextMesh::font)
        .Add("characterSize", &TextMesh::characterSize)
        .Add("fontSize", &TextMesh::fontSize)
        .Add("color", &TextMesh::color);
}

// Works on this object's own components, not its children. Showing enables every renderer,
// including one that had been disabled separately beforehand.
void SetRenderersVisible(GameObject& object, bool visible) {
    for (const auto& c : object.Components()) {
        Component* p = c.get();
        if (dynamic_cast<MeshRenderer*>(p) || dynamic_cast<SpriteRenderer*>(p) ||
            dynamic_cast<LineRenderer*>(p) || dynamic_cast<TextMesh*>(p)) {
            p->SetEnabled(visible);
        }
    }
}

void SetRenderersColor(GameObject& object, const Color& color) {
    if (auto* mesh = object.GetComponent<MeshRenderer>()) {
        // Goes through Material(), not SharedMaterial(), so the tint stays on this object and does
        // not spread to others using the same asset.
        MaterialsOf(*mesh).Material(0).color = color;
    }
    for (auto* sprite : object.GetComponents<SpriteRenderer>()) {
        sprite->color = color;
    }
    for (auto* line : object.GetComponents<LineRenderer>()) {
        line->color = color;
    }
    for (auto* text : object.GetComponents<TextMesh>()) {
        text->color = color;
    }
}

// ---- particle effects ----

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    f.Add("rate", &ParticleSystem::rate)
        .Add("color", &ParticleSystem::color)
        .Add("playOnAwake", &ParticleSystem::playOnAwake)
        .Add("loop", &ParticleSystem::loop)
        .Add("duration", &ParticleSystem::duration);
}

// Bound through the wrappers without parameters, so a call by name includes the children.
void ParticleSystem::Bind(Methods<ParticleSystem>& m) {
    m.Add("Play", &ParticleSystem::PlayAll).Add("Stop", &ParticleSystem::StopAll);
}

// Resets the clock and the count, so playing an effect that already runs restarts it.
void ParticleSystem::PlaySelf() {
    playing = true;
    time = 0.f;
    emitted = 0.f;
}

// Time and count keep their last values, so they can still be read after the effect ends.
void ParticleSystem::StopSelf() {
    playing = false;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        p->PlaySelf();
    }
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        StopSelf();
        return;
    }
    // Passing true widens the search beyond the active objects that Play() covers, so effects on
    // hidden children are stopped as well.
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        p->StopSelf();
    }
}

// Starts this effect alone: effects on child objects get their own OnEnable and follow their own
// playOnAwake.
void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    StopSelf();
}

void ParticleSystem::OnUpdate() {
    if (!playing) {
        return;
    }
    const float dt = pf::Time::DeltaTime();
    time += dt;
    // A fractional running sum: rate 10 over a 0.02 s frame adds 0.2. A negative rate counts as 0,
    // so the total never falls while playing.
    emitted += std::max(rate, 0.f) * dt;
    // Checked after the frame is added, so the last frame counts in full and time can pass the
    // duration: 4.99 s plus 0.02 s stops at 5.01 with a duration of 5. A looping effect just keeps
    // counting; its time does not wrap.
    if (!loop && time >= duration) {
        playing = false;
    }
}

// ---- lights ----

void Light::Reflect(Fields<Light>& f) {
    f.Add("type", &Light::type)
        .Add("intensity", &Light::intensity)
        .Add("color", &Light::color)
        .Add("range", &Light::range)
        .Add("spotAngle", &Light::spotAngle);
}

// ---- image effects ----

void EffectValue::Reflect(Fields<EffectValue>& f) {
    f.Required("name", &EffectValue::name).Add("value", &EffectValue::value);
}

void ImageEffect::Reflect(Fields<ImageEffect>& f) {
    f.Required("effect", &ImageEffect::effect).Add("values", &ImageEffect::values);
}

float ImageEffect::Value(std::string_view name) {
    for (const auto& v : values) {
        if (v.name == name) {
            return v.value;
        }
    }
    // Remembering the name keeps an effect that is read every frame from flooding the log.
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
        reported.emplace_back(name);
        Log("ImageEffect " + effect + " on \"" + Name() + "\": no value \"" + std::string(name) +
            "\"; reads 0");
    }
    return 0.f;
}

// Changes the first entry with the name, the same one Value() reads, so a value set here is the
// value read back.
void ImageEffect::SetValue(std::string_view name, float value) {
    for (auto& v : values) {
        if (v.name == name) {
            v.value = value;
            return;
        }
    }
    values.push_back({std::string(name), value});
}

// ---- render settings ----

RenderSettings& RenderSettings::Current() {
    // Created on first use and kept until exit, so a scene without SceneRenderSettings inherits
    // whatever was set before it.
    static RenderSettings settings;
    return settings;
}

// The copy happens once, at creation: editing this component's fields later changes nothing, and
// with several of them the last one created wins.
void SceneRenderSettings::OnCreate() {
    RenderSettings& s = RenderSettings::Current();
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogDensity = fogDensity;
    s.ambientLight = ambientLight;
}

void SceneRenderSettings::Reflect(Fields<SceneRenderSettings>& f) {
    f.Add("fog", &SceneRenderSettings::fog)
        .Add("fogColor", &SceneRenderSettings::fogColor)
        .Add("fogDensity", &SceneRenderSettings::fogDensity)
        .Add("ambientLight", &SceneRenderSettings::ambientLight);
}

// ---- registration ----

void RegisterPresentationTypes(TypeRegistry& registry) {
    // The strings are the type names scene files use, so renaming one means updating the scenes
    // that mention it.
    registry.Register<MaterialSlots>("MaterialSlots");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<TextMesh>("TextMesh");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<Light>("Light");
    registry.Register<ImageEffect>("ImageEffect");
    registry.Register<SceneRenderSettings>("SceneRenderSettings");
    registry.Register<Animator>("Animator");
    registry.Register<Timeline>("Timeline");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

}  // namespace pf
