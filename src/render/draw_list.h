#pragma once
// What a view draws this frame, built on the CPU from the loaded scenes:
// every enabled MeshRenderer whose layer the camera sees and whose bounds
// touch the view, as batches that share a mesh, a texture and a blend mode
// (one instanced draw call each). Opaque batches come first, then the
// see-through ones far to near. Shadow casters are listed apart, culled to
// the shadow map's volume when the view gives one.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine_types.h"
#include "platform/render/render.h"
#include "render/gl_math.h"
#include "render/model.h"

namespace pf {

// A mesh as the GPU takes it; `version` rises whenever the data changes.
struct CpuMesh {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    Vector3 boundsMin, boundsMax;
    bool translucent = false;  // some vertex colour has alpha < 1
    uint64_t version = 1;
};

// The meshes of primitives, model nodes and edited grids, by small ids.
class MeshLibrary {
public:
    struct ModelEntry {
        Model model;
        std::vector<int> nodeMeshes;  // a mesh id per node, -1 for a node without triangles
    };

    int Primitive(const MeshShape& shape);
    // The model of an asset path, loaded on first use; nullptr when the file
    // is missing or broken (logged once, naming the file and the fault).
    const ModelEntry* Model(const std::string& assetPath);
    // The mesh id of an edited grid; its data is read again (and the GPU copy
    // replaced) only when the mesh's version differs from the one last read.
    int Edited(const void* owner, EditableMesh& mesh);

    const CpuMesh& Get(int id) const { return meshes[static_cast<size_t>(id)]; }
    int Count() const { return static_cast<int>(meshes.size()); }

private:
    int Add(CpuMesh mesh);
    std::map<std::tuple<int, float, float, float, float, float, int>, int> primitives;
    std::map<std::string, ModelEntry, std::less<>> models;
    std::map<std::string, bool, std::less<>> brokenModels;
    struct EditedEntry {
        int id = -1;
        uint64_t sourceVersion = 0;
    };
    std::map<const void*, EditedEntry> edited;
    std::vector<CpuMesh> meshes;
};

// One drawn copy of a mesh: its pose and material values, as the instance buffer holds them.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];  // rgb, w unused
    float uv[4];        // texture offset (x, y) and repeats (z, w)
};

struct Batch {
    int mesh = 0;
    std::string texture;   // asset path, "" = none
    bool worldUv = false;  // primitives: texture projected from the world axes
    bool blended = false;
    float depth = 0.f;  // (m) along the view, for far-to-near order of blended batches
    std::vector<Instance> instances;
};

struct DrawList {
    std::vector<Batch> batches;        // the view's, in draw order
    std::vector<Batch> shadowCasters;  // opaque meshes in the shadow volume, grouped the same way
    bool hasShadowCasters = false;     // some opaque mesh is drawn, in the shadow volume or not
    size_t triangles = 0;              // of the view's batches
};

struct ViewDesc {
    Mat4 viewProjection;
    Vector3 eye;
    Vector3 forward;
    LayerMask cullingMask = LayerMask::Everything();
    // The shadow map's clip volume: casters outside it are left out (the GPU
    // would clip all of them). nullptr keeps every caster.
    const Mat4* shadowViewProjection = nullptr;
};

// Fills `out` (cleared first) from every MeshRenderer of the loaded scenes.
void BuildDrawList(MeshLibrary& library, const ViewDesc& view, DrawList& out);

// Whether a world-space box is at least partly inside the clip volume of `viewProjection`.
bool BoxInView(const Mat4& viewProjection, Vector3 lo, Vector3 hi);

}  // namespace pf
