// glTF models (.glb and .gltf with embedded buffers): a model that loads must
// only hold indices and parents the renderer can follow unchecked.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    pf::ModelLoadResult result = pf::LoadModel(bytes, "fuzz.glb");
    if (!result.ok) {
        if (result.error.empty()) {
            std::abort();
        }
        return 0;
    }
    size_t vertices = 0;
    size_t indices = 0;
    for (size_t n = 0; n < result.model.nodes.size(); ++n) {
        const pf::ModelNode& node = result.model.nodes[n];
        if (node.parent >= static_cast<int>(n) || node.parent < -1 || node.indices.size() % 3 != 0) {
            std::abort();
        }
        for (uint32_t index : node.indices) {
            if (index >= node.vertices.size()) {
                std::abort();
            }
        }
        vertices += node.vertices.size();
        indices += node.indices.size();
    }
    if (vertices > pf::kMaxModelVertices || indices > pf::kMaxModelIndices) {
        std::abort();
    }
    return 0;
}
