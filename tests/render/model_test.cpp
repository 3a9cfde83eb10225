// The glTF loader: a good file gives its nodes in the game's left-handed
// frame; broken files are refused with the file's name and the fault, and
// nothing is kept of them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "render/model.h"

namespace {

using nlohmann::json;

// A .glb of `document` with `bin` as its binary chunk.
std::vector<uint8_t> Glb(const json& document, const std::vector<uint8_t>& bin) {
    // Both chunks are padded to a multiple of 4 bytes, as the format asks. Spaces after the JSON
    // do not change what it parses to.
    std::string text = document.dump();
    while (text.size() % 4) {
        text += ' ';
    }
    std::vector<uint8_t> body = bin;
    // The triangle's 42 bytes become 44; the document still gives the buffer's length as 42.
    while (body.size() % 4) {
        body.push_back(0);
    }
    std::vector<uint8_t> out;
    // Writes the lowest byte first whatever the host's byte order, as a .glb needs.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    u32(0x46546C67);
    u32(2);
    // The total covers the 12 byte file header, an 8 byte header for each chunk and the padded
    // contents. For the triangle the binary chunk adds 8 + 44 = 52 bytes.
    u32(static_cast<uint32_t>(12 + 8 + text.size() + (body.empty() ? 0 : 8 + body.size())));
    u32(static_cast<uint32_t>(text.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    // With no binary data the whole chunk is left out, header included, which the total above
    // already allows for.
    if (!body.empty()) {
        u32(static_cast<uint32_t>(body.size()));
        u32(0x004E4942);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// One triangle (positions then uint16 indices) under a parent node moved 2 m up.
std::vector<uint8_t> TriangleBin() {
    // Each corner lies on its own axis, so a mirrored axis shows up in a single coordinate.
    const float positions[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const uint16_t indices[3] = {0, 1, 2};
    // 9 floats and 3 uint16 make 36 + 6 = 42 bytes, which the views and buffer length in
    // TriangleDocument must match.
    std::vector<uint8_t> bin(sizeof positions + sizeof indices);
    std::memcpy(bin.data(), positions, sizeof positions);
    std::memcpy(bin.data() + sizeof positions, indices, sizeof indices);
    return bin;
}

// Describes the bytes of TriangleBin: view 0 is bytes 0 to 35 with the positions, view 1 is bytes
// 36 to 41 with the indices. Change the two functions together, or the good file stops being good
// and each broken case has more than one fault.
json TriangleDocument() {
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes",
         {{{"name", "Root"}, {"translation", {0, 2, 0}}, {"children", {1}}}, {{"name", "Leg"}, {"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"mode", 4}}}}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"buffers", {{{"byteLength", 42}}}},
    };
}

TEST(Model, AGoodFileGivesItsHierarchyMirroredIntoTheLeftHandedWorld) {
    const pf::ModelLoadResult r = pf::LoadModel(Glb(TriangleDocument(), TriangleBin()), "models/good.glb");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.model.nodes.size(), 2u);
    EXPECT_EQ(r.model.nodes[0].name, "Root");
    EXPECT_EQ(r.model.nodes[1].name, "Leg");
    EXPECT_EQ(r.model.nodes[1].parent, 0);
    // Element 13 is the y translation, which mirroring x leaves alone.
    EXPECT_FLOAT_EQ(r.model.nodes[0].local.m[13], 2.f);  // the parent's translation
    ASSERT_EQ(r.model.nodes[1].vertices.size(), 3u);
    // The file's first corner is (1, 0, 0).
    EXPECT_FLOAT_EQ(r.model.nodes[1].vertices[0].position[0], -1.f);  // x mirrored
    EXPECT_EQ(r.model.TriangleCount(), 1u);
    // Bounds at the file's pose include the parent's lift.
    EXPECT_FLOAT_EQ(r.model.boundsMin.y, 2.f);
    // The corners reach from y 0 to 1 and the parent lifts them by 2, giving 2 to 3.
    EXPECT_FLOAT_EQ(r.model.boundsMax.y, 3.f);
    EXPECT_FLOAT_EQ(r.model.boundsMin.x, -1.f);
}

TEST(Model, BrokenFilesAreRefusedWithTheFileNameAndTheFault) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* fault;  // part of the expected error
    };
    // Applies one change to a fresh document and packs it with the intact binary data, so each
    // case has just the one fault.
    auto edited = [](auto change) {
        json d = TriangleDocument();
        change(d);
        return Glb(d, TriangleBin());
    };
    std::vector<uint8_t> bin = TriangleBin();
    const uint16_t far = 7;
    // Byte 38 is 36 bytes of positions plus one uint16, so the second index becomes 7 in a mesh of
    // three vertices.
    std::memcpy(bin.data() + 38, &far, 2);
    // Some cases with their numbers: a count of 100 positions needs 1200 bytes from a view of 36;
    // 4000000000 indices of 2 bytes make a size that does not fit 32 bits; and node 1 naming node
    // 0 as its child closes a loop, since node 0 already holds node 1.
    const std::vector<Case> cases = {
        {"empty file", {}, "empty"},
        {"not a model", {'h', 'e', 'l', 'l', 'o'}, ""},
        {"missing buffer", edited([](json& d) { d["buffers"] = json::array(); }), ""},
        {"buffer outside the file", edited([](json& d) { d["buffers"][0]["uri"] = "../../secret.bin"; }), ""},
        {"out-of-range accessor", edited([](json& d) { d["accessors"][0]["count"] = 100; }), "past the end"},
        {"accessor that does not exist",
         edited([](json& d) { d["meshes"][0]["primitives"][0]["indices"] = 9; }), "accessor"},
        {"index past the last vertex", Glb(TriangleDocument(), bin), "past the last vertex"},
        {"non-triangle mode", edited([](json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }),
         "not a triangle list"},
        {"huge count", edited([](json& d) { d["accessors"][1]["count"] = 4000000000u; }), ""},
        {"cycle in the hierarchy", edited([](json& d) { d["nodes"][1]["children"] = {0}; }), ""},
        {"integer positions", edited([](json& d) { d["accessors"][0]["componentType"] = 5123; }), ""},
    };
    for (const Case& c : cases) {
        const pf::ModelLoadResult r = pf::LoadModel(c.bytes, "models/broken.glb");
        EXPECT_FALSE(r.ok) << c.what;
        // rfind from position 0 matches only at the start, so the message has to open with the
        // file's name.
        EXPECT_EQ(r.error.rfind("models/broken.glb: ", 0), 0u) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << c.what << ": " << r.error;
        // A refused file must not leave a partly filled model, even when the fault lies after
        // nodes that could be read.
        EXPECT_TRUE(r.model.nodes.empty()) << c.what;
    }
}

}  // namespace
