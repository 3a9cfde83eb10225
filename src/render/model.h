#pragma once
// Models from glTF 2.0 files (.glb, or .gltf with embedded buffers), read
// through the packaged tinygltf library and checked here before any byte is
// used: a broken file gives an error naming the file and what was wrong, never
// a crash. Coordinates are mirrored along x into the game's left-handed world,
// so a model facing glTF's +z faces +z here and its triangles keep their front.

#include <cstdint>
#include <string>
#include <vector>

#include "render/gl_math.h"

namespace pf {

struct ModelVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];  // vertex colour × the glTF material's base colour
};

// One node of the model's hierarchy; its triangles are in its own frame.
struct ModelNode {
    std::string name;
    int parent = -1;                // index into Model::nodes; parents come before children
    Mat4 local = Mat4::Identity();  // the node's pose in its parent's frame, as the file gives it
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

struct Model {
    std::vector<ModelNode> nodes;
    Vector3 boundsMin, boundsMax;  // of every vertex at the file's pose (model frame)
    size_t TriangleCount() const;
};

struct ModelLoadResult {
    bool ok = false;
    Model model;
    std::string error;  // "<name>: <what was wrong>" when not ok
};

// Largest model accepted (vertices and indices over all nodes); beyond it the
// file is refused rather than allocated.
inline constexpr size_t kMaxModelVertices = 1u << 20;
inline constexpr size_t kMaxModelIndices = 3u << 21;

// Reads a model from the bytes of a .glb (or a .gltf whose buffers are data:
// URIs). Other files are never opened: a buffer naming one is an error.
// `name` labels errors (the asset path). Only triangle lists are accepted.
ModelLoadResult LoadModel(const std::vector<uint8_t>& bytes, const std::string& name);

}  // namespace pf
