/*
 * Turns the scene's active mesh renderers into batches of instances for the main view and for the
 * shadow pass. BuildDrawList asks MeshLibrary for mesh ids, works out a world matrix and box per
 * mesh, culls the boxes against the view and the shadow projection, and hands the survivors to
 * Grouper. Opaque items that share mesh, texture and UV mode end up in one batch, while
 * see-through ones are sorted by depth and appended last. MeshLibrary keeps its meshes between
 * calls, so geometry is built on first use or after an edit.
 */
#include "render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/log.h"
#include "platform/scene/assets.h"
#include "render/primitive_mesh.h"

namespace pf {

namespace {

// Also raises `translucent` when any vertex alpha is below 1. A mesh without vertices keeps
// whatever bounds it had, which does no harm because BuildDrawList skips meshes without indices
// before it reads them.
void Bounds(CpuMesh& m) {
    if (m.vertices.empty()) {
        return;
    }
    Vector3 lo{m.vertices[0].position[0], m.vertices[0].position[1], m.vertices[0].position[2]};
    Vector3 hi = lo;
    for (const ModelVertex& v : m.vertices) {
        lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]), std::min(lo.z, v.position[2])};
        hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]), std::max(hi.z, v.position[2])};
        m.translucent = m.translucent || v.color[3] < 1.f;
    }
    m.boundsMin = lo;
    m.boundsMax = hi;
}

void FromMeshData(const MeshData& data, CpuMesh& out) {
    out.vertices.resize(data.vertices.size());
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        const Vector3 p = data.vertices[i];
        // Vertices beyond the end of the normal list get an upward normal.
        const Vector3 n = i < data.normals.size() ? data.normals[i] : Vector3::Up;
        out.vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0.f, 0.f}, {1.f, 1.f, 1.f, 1.f}};
    }
    out.indices.clear();
    out.indices.reserve(data.triangles.size());
    for (int32_t t : data.triangles) {
        if (t >= 0 && static_cast<size_t>(t) < data.vertices.size()) {
            out.indices.push_back(static_cast<uint32_t>(t));
        }
    }
    // Cuts an incomplete last triangle: 8 indices become 6.
    out.indices.resize(out.indices.size() / 3 * 3);
    Bounds(out);
}

struct Resolved {
    Color color;
    Color emission;
    std::string texture;
    Vector2 offset, scale{1.f, 1.f};
};

// The first entry of a MaterialSlots component wins over the renderer's own material, and further
// slots are not read. The renderer's own material has no texture offset, so that stays zero.
Resolved MaterialOf(MeshRenderer& r) {
    if (MaterialSlots* slots = r.GetComponent<MaterialSlots>(); slots && slots->Count() > 0) {
        const MaterialPtr m = slots->Get(0);
        return {m->color, m->emission, m->mainTexture, m->mainTextureOffset, m->mainTextureScale};
    }
    return {r.material.color, r.material.emission, r.material.texture.path, {}, r.material.tiling};
}

// The world box of a local box under `m`.
void WorldBox(const Mat4& m, Vector3 lo, Vector3 hi, Vector3& outLo, Vector3& outHi) {
    // Transforms the centre and then sums the absolute matrix axes times the half sizes, which
    // gives the tightest axis-aligned box around the turned one without visiting eight corners. A
    // cube with half size 1 turned 45 degrees about z gets an x extent of 0.707 + 0.707 = 1.414.
    // The matrix is column-major, hence c * 4 + row.
    const Vector3 centre = m.TransformPoint((lo + hi) * 0.5f);
    const Vector3 half = (hi - lo) * 0.5f;
    Vector3 extent;
    for (int row = 0; row < 3; ++row) {
        float e = 0.f;
        for (int c = 0; c < 3; ++c) {
            const float axis = std::fabs(m.m[static_cast<size_t>(c * 4 + row)]);
            e += axis * (c == 0 ? half.x : c == 1 ? half.y : half.z);
        }
        (row == 0 ? extent.x : row == 1 ? extent.y : extent.z) = e;
    }
    outLo = centre - extent;
    outHi = centre + extent;
}

// One mesh to draw for the current renderer. `material` is borrowed and, like the box, is filled
// in only after the mesh has been chosen; Grouper copies the values out, so nothing points at it
// later.
struct Item {
    int mesh;
    const Resolved* material;
    bool worldUv;
    Mat4 model;
    Vector3 lo, hi;
};

// Appends to a batch list owned by the caller. It remembers batches by position, so the list must
// not be reordered or shortened while opaque items are still being added.
class Grouper {
public:
    explicit Grouper(std::vector<Batch>& out) : out(out) {}
    void Add(const Item& item, bool blended, float depth) {
        Instance inst{};
        std::copy(item.model.m.begin(), item.model.m.end(), inst.model);
        const Resolved& m = *item.material;
        inst.color[0] = m.color.r;
        inst.color[1] = m.color.g;
        inst.color[2] = m.color.b;
        inst.color[3] = m.color.a;
        inst.emission[0] = m.emission.r;
        inst.emission[1] = m.emission.g;
        inst.emission[2] = m.emission.b;
        inst.uv[0] = m.offset.x;
        inst.uv[1] = m.offset.y;
        inst.uv[2] = m.scale.x;
        inst.uv[3] = m.scale.y;
        if (blended) {
            // Each see-through copy is its own batch, so the far-to-near order holds across meshes.
            out.push_back({item.mesh, m.texture, item.worldUv, true, depth, {inst}});
            return;
        }
        auto key = std::make_tuple(item.mesh, m.texture, item.worldUv);
        // out.size() is the slot the new batch is about to take, so the push_back below must
        // follow directly whenever the key is new.
        auto [it, added] = index.try_emplace(key, out.size());
        if (added) {
            out.push_back({item.mesh, m.texture, item.worldUv, false, 0.f, {}});
        }
        out[it->second].instances.push_back(inst);
    }

private:
    std::vector<Batch>& out;
    std::map<std::tuple<int, std::string, bool>, size_t> index;
};

}  // namespace

int MeshLibrary::Add(CpuMesh mesh) {
    meshes.push_back(std::move(mesh));
    return static_cast<int>(meshes.size()) - 1;
}

// Equal shape parameters return the same id, which is what lets separate renderers with the same
// shape share a batch. A change to any of them builds another mesh.
int MeshLibrary::Primitive(const MeshShape& s) {
    const auto key = std::make_tuple(static_cast<int>(s.primitive), s.size.x, s.size.y, s.size.z, s.radius,
                                     s.height, s.subdivisions);
    if (auto it = primitives.find(key); it != primitives.end()) {
        return it->second;
    }
    CpuMesh mesh;
    FromMeshData(BuildPrimitiveMesh(s), mesh);
    const int id = Add(std::move(mesh));
    primitives.emplace(key, id);
    return id;
}

// Failures are remembered as well as successes, so a bad path is read and logged once and then
// returns null at once on later calls.
const MeshLibrary::ModelEntry* MeshLibrary::Model(const std::string& assetPath) {
    if (auto it = models.find(assetPath); it != models.end()) {
        return &it->second;
    }
    if (brokenModels.count(assetPath)) {
        return nullptr;
    }
    const std::vector<uint8_t>* bytes = Assets::Bytes(assetPath);
    if (!bytes) {
        Log("Render: model " + assetPath + " cannot be read");
        brokenModels[assetPath] = true;
        return nullptr;
    }
    ModelLoadResult loaded = LoadModel(*bytes, assetPath);
    if (!loaded.ok) {
        Log("Render: model " + loaded.error);
        brokenModels[assetPath] = true;
        return nullptr;
    }
    ModelEntry entry;
    for (ModelNode& node : loaded.model.nodes) {
        if (node.indices.empty()) {
            // The -1 keeps nodeMeshes in step with the model's nodes; the node still matters as a
            // parent in the pose chain.
            entry.nodeMeshes.push_back(-1);
            continue;
        }
        CpuMesh mesh;
        mesh.vertices = node.vertices;
        mesh.indices = node.indices;
        Bounds(mesh);
        entry.nodeMeshes.push_back(Add(std::move(mesh)));
    }
    entry.model = std::move(loaded.model);
    return &models.emplace(assetPath, std::move(entry)).first->second;
}

// Each owner gets one id for good: the first call adds an empty mesh to claim it, and later calls
// refill that mesh in place when the source version has changed. The mesh's own version then goes
// up by one, and that is the sign of new contents behind an unchanged id.
int MeshLibrary::Edited(const void* owner, EditableMesh& source) {
    auto [it, added] = edited.try_emplace(owner);
    if (added) {
        it->second.id = Add({});
    }
    EditedEntry& entry = it->second;
    const uint64_t sourceVersion = source.Version();
    // A new entry must be filled even if its initial sourceVersion happens to equal the source's.
    if (!added && entry.sourceVersion == sourceVersion) {
        return entry.id;
    }
    CpuMesh& mesh = meshes[static_cast<size_t>(entry.id)];
    const uint64_t version = mesh.version + 1;
    FromMeshData(MeshData{source.Vertices(), source.Normals(), source.Triangles()}, mesh);
    mesh.version = version;
    entry.sourceVersion = sourceVersion;
    return entry.id;
}

// Errs towards keeping a box: one near a frustum corner may pass though nothing of it shows. A
// huge box around the whole view also passes, since its corners are split between opposite planes
// and no count reaches 8. Comparing with w instead of dividing by it needs no special case for
// corners behind the eye.
bool BoxInView(const Mat4& vp, Vector3 lo, Vector3 hi) {
    // Outside when all eight corners lie beyond one of the six clip planes.
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 gives hi.x, lo.y, hi.z.
        const Vector3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const float x = vp.m[0] * p.x + vp.m[4] * p.y + vp.m[8] * p.z + vp.m[12];
        const float y = vp.m[1] * p.x + vp.m[5] * p.y + vp.m[9] * p.z + vp.m[13];
        const float z = vp.m[2] * p.x + vp.m[6] * p.y + vp.m[10] * p.z + vp.m[14];
        const float w = vp.m[3] * p.x + vp.m[7] * p.y + vp.m[11] * p.z + vp.m[15];
        outside[0] += x < -w;
        outside[1] += x > w;
        outside[2] += y < -w;
        outside[3] += y > w;
        outside[4] += z < -w;
        outside[5] += z > w;
    }
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

void BuildDrawList(MeshLibrary& library, const ViewDesc& view, DrawList& out) {
    out.batches.clear();
    out.shadowCasters.clear();
    out.hasShadowCasters = false;
    out.triangles = 0;
    std::vector<Batch> blended;
    // See-through batches collect in a separate list so they can be sorted without disturbing the
    // positions the opaque grouper relies on.
    Grouper opaque(out.batches), casters(out.shadowCasters), clear(blended);
    std::vector<Item> items;
    for (MeshRenderer* r : ObjectsOfType<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || !view.cullingMask.Contains(r->GetGameObject().Layer())) {
            continue;
        }
        const Transform& t = r->GetTransform();
        const Mat4 pose = Mat4::Pose(t.Position(), t.Rotation(), t.LossyScale());
        items.clear();
        if (r->shape.asset) {
            const MeshLibrary::ModelEntry* entry = library.Model(r->shape.asset.path);
            if (!entry) {
                continue;  // a broken model draws nothing
            }
            std::vector<Mat4> global(entry->model.nodes.size());
            for (size_t i = 0; i < entry->model.nodes.size(); ++i) {
                const ModelNode& node = entry->model.nodes[i];
                // A child object named like the node poses it (animator tracks, wheels).
                Mat4 local = node.local;
                if (const Transform* part = t.Find(node.name)) {
                    local = Mat4::Pose(part->LocalPosition(), part->LocalRotation(), part->LocalScale());
                }
                // Reads the parent's finished matrix, so nodes must be listed with parents before
                // their children. Roots hang from the renderer's pose.
                global[i] = node.parent < 0 ? pose * local : global[static_cast<size_t>(node.parent)] * local;
                if (entry->nodeMeshes[i] >= 0) {
                    items.push_back({entry->nodeMeshes[i], nullptr, false, global[i], {}, {}});
                }
            }
        } else if (r->shape.primitive != Primitive::None) {
            const bool editedGrid =
                (r->shape.primitive == Primitive::Grid || r->shape.primitive == Primitive::Plane);
            // Only Grid and Plane look for an EditableMesh; other primitives use the shared mesh
            // even if the component is there.
            EditableMesh* e = editedGrid ? r->GetComponent<EditableMesh>() : nullptr;
            const int mesh = e ? library.Edited(r, *e) : library.Primitive(r->shape);
            items.push_back({mesh, nullptr, true, pose, {}, {}});
        } else {
            continue;
        }
        const Resolved material = MaterialOf(*r);
        for (Item& item : items) {
            const CpuMesh& mesh = library.Get(item.mesh);
            if (mesh.indices.empty()) {
                continue;
            }
            item.material = &material;
            WorldBox(item.model, mesh.boundsMin, mesh.boundsMax, item.lo, item.hi);
            const bool see = material.color.a < 1.f || mesh.translucent;
            // Set before the shadow box test, so it can be true while the caster list is empty.
            out.hasShadowCasters = out.hasShadowCasters || !see;
            // Comes before the view test because an object off screen can still throw a shadow
            // into the picture. Without a shadow projection, every opaque item is added.
            if (!see &&
                (!view.shadowViewProjection || BoxInView(*view.shadowViewProjection, item.lo, item.hi))) {
                casters.Add(item, false, 0.f);
            }
            if (!BoxInView(view.viewProjection, item.lo, item.hi)) {
                continue;
            }
            out.triangles += mesh.indices.size() / 3;
            // Distance of the box centre along the view direction, not the straight-line distance:
            // a centre 3 to the side and 4 ahead has depth 4, given a unit forward vector.
            const float depth = Vector3::Dot((item.lo + item.hi) * 0.5f - view.eye, view.forward);
            (see ? clear : opaque).Add(item, see, depth);
        }
    }
    // Farthest first, as blending needs. The stable sort leaves copies of equal depth in the order
    // they were added.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Batch& a, const Batch& b) { return a.depth > b.depth; });
    // Appended after the opaque batches, so drawing the list in order blends over finished opaque
    // surfaces.
    for (Batch& b : blended) {
        out.batches.push_back(std::move(b));
    }
}

}  // namespace pf
