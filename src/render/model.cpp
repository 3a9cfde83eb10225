/*
 * Parses a glTF file held in memory with tinygltf and flattens its node tree into a list in which
 * a parent stands before its children. LoadModel walks the tree, and for each node with a mesh
 * ReadPrimitive appends the vertices and indices of the mesh's primitives to that node. Accessor
 * data is read through a Stream, which OpenAccessor fills only once the byte ranges have been
 * checked. Node poses and vertices are both mirrored in x, so they agree in the game's left-handed
 * space. The first problem found ends the load with an empty model and a message.
 */
#include "render/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pf {

namespace {

// Files outside the model are never read: a model names no path on this machine.
bool NoFile(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    // The message ends up in the loader's error text, which LoadModel passes on when the parse
    // fails.
    if (err) {
        *err += "the buffer \"" + path + "\" is outside the file (only embedded buffers are read)\n";
    }
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Pictures inside a model are not used (materials come from the scene), so they are not decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Reports success, because a false return would make tinygltf fail the whole load.
    return true;
}

// A typed view of one accessor's elements. It owns nothing: `data` points into a buffer of the
// tinygltf model, which must outlive it. ReadPrimitive takes a null `data` to mean that the
// attribute is absent.
struct Stream {
    const uint8_t* data = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int components = 0;
    int componentType = 0;
    bool normalized = false;

    // Component c of element i as a float (normalised integers map to 0…1).
    float At(size_t i, int c) const {
        // Nothing is range-checked here, so the caller keeps i below `count` and c below
        // `components`. With floats at a stride of 12, component 1 of element 2 is at byte 2 * 12
        // + 4 = 28.
        const uint8_t* p = data + i * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied rather than read through a cast pointer, since the bytes may not be
                // aligned for the type.
                std::memcpy(&v, p + 4 * c, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[c] / (normalized ? 255.f : 1.f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p + 2 * c, 2);
                return v / (normalized ? 65535.f : 1.f);
            }
            default:
                return 0.f;
        }
    }
    // Element i as an unsigned integer. Whatever is not a byte or a short is read as four bytes,
    // so ReadPrimitive admits only the three unsigned types before calling this.
    uint32_t Index(size_t i) const {
        const uint8_t* p = data + i * stride;
        if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
            return p[0];
        }
        if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
};

// Size of one component in bytes. Zero marks a type that is not handled, and OpenAccessor refuses
// it.
int ComponentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// The bytes of accessor `index`, checked against its buffer view and buffer.
// `what` names the use in errors ("POSITION", "indices").
bool OpenAccessor(const tinygltf::Model& m, int index, const std::string& what, Stream& out,
                  std::string& error) {
    if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
        error = what + ": accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    const std::string label = what + " (accessor " + std::to_string(index) + ")";
    if (a.sparse.isSparse) {
        error = label + ": sparse accessors are not supported";
        return false;
    }
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
        error = label + ": no buffer view";
        return false;
    }
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) {
        error = label + ": buffer " + std::to_string(v.buffer) + " is missing";
        return false;
    }
    const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(v.buffer)];
    const int componentBytes = ComponentBytes(a.componentType);
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (componentBytes == 0 || components <= 0) {
        error = label + ": unknown component type " + std::to_string(a.componentType);
        return false;
    }
    // Size of one element, such as 3 * 4 = 12 bytes for a vector of three floats. The sums here
    // are done in 64 bits so that they do not wrap at 32.
    const uint64_t element = static_cast<uint64_t>(componentBytes) * static_cast<uint64_t>(components);
    // A stride of zero means the elements are tightly packed.
    const uint64_t stride = v.byteStride ? v.byteStride : element;
    if (stride < element) {
        error = label + ": byte stride " + std::to_string(stride) + " is shorter than one element";
        return false;
    }
    // Checked before the count is multiplied by the stride below. The limit holds for vertex
    // attributes as well as for indices.
    if (a.count > kMaxModelIndices) {
        error = label + ": " + std::to_string(a.count) + " elements is more than a model may have";
        return false;
    }
    const uint64_t viewEnd = static_cast<uint64_t>(v.byteOffset) + v.byteLength;
    if (viewEnd > b.data.size()) {
        error = label + ": its buffer view runs past the end of buffer " + std::to_string(v.buffer) + " (" +
                std::to_string(viewEnd) + " > " + std::to_string(b.data.size()) + " bytes)";
        return false;
    }
    // The last element needs only its own bytes, not a full stride. Three elements of 12 bytes at
    // stride 16 and offset 0 need 2 * 16 + 12 = 44 bytes, not 48.
    const uint64_t need =
        a.count == 0 ? 0 : static_cast<uint64_t>(a.byteOffset) + (a.count - 1) * stride + element;
    if (need > v.byteLength) {
        error = label + ": " + std::to_string(a.count) + " elements run past the end of its buffer view (" +
                std::to_string(need) + " > " + std::to_string(v.byteLength) + " bytes)";
        return false;
    }
    // The accessor's offset counts from the start of its view, and the view's from the start of
    // the buffer, so both are added. `out` is written only after every check has passed; on
    // failure it stays as it was.
    out.data = b.data.data() + v.byteOffset + a.byteOffset;
    out.stride = static_cast<size_t>(stride);
    out.count = a.count;
    out.components = components;
    out.componentType = a.componentType;
    out.normalized = a.normalized;
    return true;
}

// Makes sure that Stream::At can deliver at least `components` values per element; extra ones are
// accepted and can be ignored. Normalised unsigned bytes and shorts pass only where the caller
// allows them, which it does for the optional attributes but not for positions.
bool CheckFloats(const Stream& s, int components, bool allowNormalized, const std::string& what,
                 std::string& error) {
    const bool floats = s.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    const bool normalized = allowNormalized && s.normalized &&
                            (s.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                             s.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (s.components < components || (!floats && !normalized)) {
        error = what + ": expected " + std::to_string(components) + " float components";
        return false;
    }
    return true;
}

// glTF is right-handed; the game's world is left-handed. Mirroring x on both
// sides of a pose (S·M·S with S = diag(-1, 1, 1)) keeps it a proper pose.
Mat4 Mirrored(Mat4 m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Changes the sign of entries with x as their row or their column, but not both. In
            // this column-major layout those are 1, 2, 3, 4, 8 and 12, the last being the x
            // translation; entry 0 would be negated twice and so keeps its sign.
            if ((c == 0) != (r == 0)) {
                m.m[c * 4 + r] = -m.m[c * 4 + r];
            }
        }
    }
    return m;
}

// The node's pose relative to its parent, already mirrored. A full matrix wins over separate
// translation, rotation and scale, and a part the file leaves out keeps its default.
Mat4 NodePose(const tinygltf::Node& n) {
    Mat4 local = Mat4::Identity();
    if (n.matrix.size() == 16) {
        for (size_t i = 0; i < 16; ++i) {
            // Both sides are column-major, so the entries are copied in order without a transpose.
            local.m[i] = static_cast<float>(n.matrix[i]);
        }
        return Mirrored(local);
    }
    Vector3 t, s = Vector3::One;
    if (n.translation.size() == 3) {
        t = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
             static_cast<float>(n.translation[2])};
    }
    if (n.scale.size() == 3) {
        s = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
    }
    Quaternion q;
    if (n.rotation.size() == 4) {
        q = {static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
             static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])};
    }
    // The rotation matrix of a unit quaternion is the same formula in either
    // handedness; the mirror is applied to the whole pose afterwards.
    return Mirrored(Mat4::Pose(t, q, s));
}

// Appends one primitive to `node`, which may already hold earlier primitives of the same mesh.
// `totalVertices` runs on across the whole model. On failure the node can be left half filled, so
// the caller must drop it.
bool ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const std::string& where,
                   ModelNode& node, size_t& totalVertices, std::string& error) {
    // A mode of -1 is one the file did not set, and glTF's default is a triangle list.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        error = where + ": mode " + std::to_string(p.mode) + " is not a triangle list (only mode 4 is drawn)";
        return false;
    }
    const auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) {
        error = where + ": no POSITION attribute";
        return false;
    }
    Stream pos, normal, uv, color;
    if (!OpenAccessor(m, position->second, where + " POSITION", pos, error) ||
        !CheckFloats(pos, 3, false, where + " POSITION", error)) {
        return false;
    }
    // Opens an attribute that may be missing. Absence counts as success and leaves the stream's
    // `data` null, which the vertex loop tests before reading.
    auto optional = [&](const char* key, Stream& s, int components) {
        const auto it = p.attributes.find(key);
        if (it == p.attributes.end()) {
            return true;
        }
        const std::string what = where + " " + key;
        if (!OpenAccessor(m, it->second, what, s, error) || !CheckFloats(s, components, true, what, error)) {
            return false;
        }
        // The vertex loop uses one index for all streams, so a shorter one would be read past its
        // end.
        if (s.count != pos.count) {
            error = what + ": " + std::to_string(s.count) + " elements for " + std::to_string(pos.count) +
                    " positions";
            return false;
        }
        return true;
    };
    if (!optional("NORMAL", normal, 3) || !optional("TEXCOORD_0", uv, 2) || !optional("COLOR_0", color, 3)) {
        return false;
    }
    // Counted before any vertex is built, so a primitive that goes over the limit is refused
    // without being expanded.
    totalVertices += pos.count;
    if (totalVertices > kMaxModelVertices) {
        error = where + ": more than " + std::to_string(kMaxModelVertices) + " vertices";
        return false;
    }
    // White unless the material gives a base colour. The factor is multiplied into the vertex
    // colours below, which is how it reaches the result.
    float base[4] = {1.f, 1.f, 1.f, 1.f};
    if (p.material >= 0 && static_cast<size_t>(p.material) < m.materials.size()) {
        const auto& factor =
            m.materials[static_cast<size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
        for (size_t i = 0; i < 4 && i < factor.size(); ++i) {
            base[i] = static_cast<float>(factor[i]);
        }
    }
    // The primitive's indices start from zero but the node's vertex list is shared, so each is
    // shifted by this. After a primitive of 24 vertices, index 5 of the next one becomes 29.
    const auto first = static_cast<uint32_t>(node.vertices.size());
    for (size_t i = 0; i < pos.count; ++i) {
        ModelVertex v{};
        // Negating x here matches the mirrored node poses; doing only one of the two would put the
        // parts of a model in the wrong places.
        v.position[0] = -pos.At(i, 0);
        v.position[1] = pos.At(i, 1);
        v.position[2] = pos.At(i, 2);
        if (normal.data) {
            v.normal[0] = -normal.At(i, 0);
            v.normal[1] = normal.At(i, 1);
            v.normal[2] = normal.At(i, 2);
        } else {
            // Without normals the vertex gets (0, 1, 0), as the other two components were zeroed
            // above.
            v.normal[1] = 1.f;
        }
        if (uv.data) {
            v.uv[0] = uv.At(i, 0);
            v.uv[1] = uv.At(i, 1);
        }
        for (int c = 0; c < 4; ++c) {
            // A three-component colour has no alpha, so 1 is used and the material's alpha stands
            // alone. A vertex value of 0.8 with a factor of 0.5 gives 0.4.
            const float own = color.data && c < color.components ? color.At(i, c) : 1.f;
            v.color[c] = own * base[c];
        }
        // An infinite or NaN position would spoil the bounds that LoadModel computes from these
        // vertices.
        for (float f : v.position) {
            if (!std::isfinite(f)) {
                error = where + " POSITION: vertex " + std::to_string(i) + " is not finite";
                return false;
            }
        }
        node.vertices.push_back(v);
    }
    // Without an index accessor, each run of three vertices is one triangle, and indices are made
    // up to say so.
    if (p.indices < 0) {
        if (pos.count % 3 != 0) {
            error = where + ": " + std::to_string(pos.count) + " vertices do not make whole triangles";
            return false;
        }
        for (size_t i = 0; i < pos.count; ++i) {
            node.indices.push_back(first + static_cast<uint32_t>(i));
        }
        return true;
    }
    Stream idx;
    if (!OpenAccessor(m, p.indices, where + " indices", idx, error)) {
        return false;
    }
    // Signed and float types have passed OpenAccessor, but Stream::Index cannot read them
    // properly.
    if (idx.components != 1 || (idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        error = where + " indices: expected unsigned integer scalars";
        return false;
    }
    if (idx.count % 3 != 0) {
        error = where + " indices: " + std::to_string(idx.count) + " indices do not make whole triangles";
        return false;
    }
    for (size_t i = 0; i < idx.count; ++i) {
        const uint32_t k = idx.Index(i);
        // Compared with this primitive's own count before the shift. Testing the shifted value
        // against the whole list could let an index reach a vertex of another primitive.
        if (k >= pos.count) {
            error = where + " indices: index " + std::to_string(k) + " at " + std::to_string(i) +
                    " is past the last vertex (" + std::to_string(pos.count) + " vertices)";
            return false;
        }
        // The file's index order is kept, although mirroring x has reversed the direction in which
        // each triangle winds.
        node.indices.push_back(first + k);
    }
    return true;
}

// Transforms a point by a column-major matrix: the translation sits in entries 12 to 14, and the
// bottom row is ignored, so there is no perspective divide.
Vector3 Apply(const Mat4& m, const float p[3]) {
    return {m.m[0] * p[0] + m.m[4] * p[1] + m.m[8] * p[2] + m.m[12],
            m.m[1] * p[0] + m.m[5] * p[1] + m.m[9] * p[2] + m.m[13],
            m.m[2] * p[0] + m.m[6] * p[1] + m.m[10] * p[2] + m.m[14]};
}

}  // namespace

// The division is exact for a loaded model, since ReadPrimitive accepts only whole triples of
// indices.
size_t Model::TriangleCount() const {
    size_t n = 0;
    for (const ModelNode& node : nodes) {
        n += node.indices.size() / 3;
    }
    return n;
}

// Parses the bytes, picks the root nodes, flattens the tree and then measures the bounds. `name`
// serves only to prefix error messages.
ModelLoadResult LoadModel(const std::vector<uint8_t>& bytes, const std::string& name) {
    ModelLoadResult result;
    // Clears the model too, so that nodes read before the failure are not handed back.
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.model = Model{};
        result.error = name + ": " + why;
        return result;
    };
    if (bytes.empty()) {
        return fail("the file is empty");
    }
    tinygltf::TinyGLTF loader;
    // Both callbacks must be in place before the parse, which is when the loader would decode
    // images and open outside files.
    loader.SetImageLoader(SkipImage, nullptr);
    loader.SetFsCallbacks({NoFile, SamePath, NoRead, NoWrite, nullptr});
    tinygltf::Model m;
    std::string err, warn;
    // Binary glTF starts with these four bytes; anything else is tried as JSON text. The size test
    // keeps the comparison inside the data.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    // The loader takes the length as an unsigned int, and the casts below would cut a larger size
    // short.
    if (bytes.size() > UINT32_MAX) {
        return fail("the file is too large");
    }
    const bool read =
        binary
            ? loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()))
            : loader.LoadASCIIFromString(&m, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<unsigned>(bytes.size()), "");
    if (!read) {
        // Loader messages can end in line breaks, as the one from NoRead does, and these are
        // trimmed for a one-line error.
        while (!err.empty() && err.back() == '\n') {
            err.pop_back();
        }
        return fail(err.empty() ? "not a glTF file" : err);
    }
    std::vector<int> roots;
    if (!m.scenes.empty()) {
        // A default scene that is unset or out of range falls back to the first. Nodes that cannot
        // be reached from the chosen scene are left out of the result.
        const size_t scene = m.defaultScene >= 0 && static_cast<size_t>(m.defaultScene) < m.scenes.size()
                                 ? static_cast<size_t>(m.defaultScene)
                                 : 0;
        roots = m.scenes[scene].nodes;
    } else {
        // With no scenes, the roots are the nodes that no other node lists as a child. If the
        // nodes form nothing but cycles there are no roots, and the load ends with the "no
        // triangles" error.
        std::vector<bool> child(m.nodes.size(), false);
        for (const auto& n : m.nodes) {
            for (int c : n.children) {
                if (c >= 0 && static_cast<size_t>(c) < child.size()) {
                    child[static_cast<size_t>(c)] = true;
                }
            }
        }
        for (size_t i = 0; i < m.nodes.size(); ++i) {
            if (!child[i]) {
                roots.push_back(static_cast<int>(i));
            }
        }
    }
    // Depth first from the roots; a node reached twice (a cycle or a shared child) is refused.
    std::vector<bool> seen(m.nodes.size(), false);
    std::vector<std::pair<int, int>> todo;  // (glTF node, parent index in the result)
    // Pushed in reverse because the stack is popped from its end, so the roots come out in file
    // order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        todo.push_back({*it, -1});
    }
    size_t totalVertices = 0, totalIndices = 0;
    std::vector<Mat4> global;
    while (!todo.empty()) {
        // Taken by value, because pop_back destroys the entry it came from.
        const auto [index, parent] = todo.back();
        todo.pop_back();
        if (index < 0 || static_cast<size_t>(index) >= m.nodes.size()) {
            return fail("node " + std::to_string(index) + " does not exist");
        }
        // Besides ending cycles, this bounds the walk, as no node is expanded more than once.
        if (seen[static_cast<size_t>(index)]) {
            return fail("node " + std::to_string(index) + " is reached twice (the hierarchy must be a tree)");
        }
        seen[static_cast<size_t>(index)] = true;
        const tinygltf::Node& source = m.nodes[static_cast<size_t>(index)];
        ModelNode node;
        node.name = source.name.empty() ? "node " + std::to_string(index) : source.name;
        node.parent = parent;
        node.local = NodePose(source);
        if (source.mesh >= 0) {
            if (static_cast<size_t>(source.mesh) >= m.meshes.size()) {
                return fail("node \"" + node.name + "\": mesh " + std::to_string(source.mesh) +
                            " does not exist");
            }
            const tinygltf::Mesh& mesh = m.meshes[static_cast<size_t>(source.mesh)];
            for (size_t k = 0; k < mesh.primitives.size(); ++k) {
                const std::string where = "mesh \"" +
                                          (mesh.name.empty() ? std::to_string(source.mesh) : mesh.name) +
                                          "\" primitive " + std::to_string(k);
                std::string error;
                if (!ReadPrimitive(m, mesh.primitives[k], where, node, totalVertices, error)) {
                    return fail(error);
                }
            }
        }
        // Added once the node's whole mesh has been read. A mesh used by several nodes is copied
        // into each of them and counts each time.
        totalIndices += node.indices.size();
        if (totalIndices > kMaxModelIndices) {
            return fail("more than " + std::to_string(kMaxModelIndices) + " indices");
        }
        // `global` runs parallel to the result's nodes. The parent was popped earlier, so its
        // entry is already there. This has to precede the move of `node` below.
        global.push_back(parent < 0 ? node.local : global[static_cast<size_t>(parent)] * node.local);
        // Read before the push, so it is the index the node is about to get, and the children
        // record it as their parent.
        const int self = static_cast<int>(result.model.nodes.size());
        result.model.nodes.push_back(std::move(node));
        // Reversed for the same reason as the roots: the first child is popped next, and its whole
        // subtree is finished before its sibling.
        for (auto it = source.children.rbegin(); it != source.children.rend(); ++it) {
            todo.push_back({*it, self});
        }
    }
    // The first vertex sets both corners. Starting them at zero would pull the origin into the
    // box: vertices at x = 2 and x = 5 would span 0 to 5 instead of 2 to 5.
    bool any = false;
    Vector3 lo, hi;
    for (size_t i = 0; i < result.model.nodes.size(); ++i) {
        for (const ModelVertex& v : result.model.nodes[i].vertices) {
            // Every vertex goes through its node's full pose, so the bounds fit the placed model
            // more tightly than transformed per-node boxes would.
            const Vector3 p = Apply(global[i], v.position);
            lo = any ? Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
            hi = any ? Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
            any = true;
        }
    }
    if (!any) {
        return fail("no triangles to draw");
    }
    result.model.boundsMin = lo;
    result.model.boundsMax = hi;
    result.ok = true;
    return result;
}

}  // namespace pf
