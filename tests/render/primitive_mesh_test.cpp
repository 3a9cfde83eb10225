// The drawn primitives' geometry: extents, normals and the wedge's slope
// direction, which must match the ramp physics and navigation use.

#include <gtest/gtest.h>

#include <cmath>

#include "render/primitive_mesh.h"

namespace {

// Builds each primitive from a short description and checks the raw vertices, normals and indices,
// with no scene or mesh library. Shape fills in the description, BuildPrimitiveMesh makes the mesh
// and BoundsOf folds its vertices into a box to compare with the expected half extents. The box
// starts inside out, so the first vertex sets both its ends, and a mesh without vertices would
// leave min above max.
struct Bounds {
    pf::Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

Bounds BoundsOf(const pf::MeshData& m) {
    Bounds b;
    for (const pf::Vector3& v : m.vertices) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    }
    return b;
}

// Sets every size field whatever the primitive; the round shapes below pass an empty size and are
// judged by radius and height alone.
pf::MeshShape Shape(pf::Primitive p, pf::Vector3 size = pf::Vector3::One, float radius = 0.5f,
                    float height = 2.f) {
    pf::MeshShape s;
    s.primitive = p;
    s.size = size;
    s.radius = radius;
    s.height = height;
    s.subdivisions = 4;
    return s;
}

TEST(PrimitiveMesh, ExtentsNormalsAndIndices) {
    // Sizes are full lengths centred on the origin: a box of 2 x 4 x 6 reaches 1, 2 and 3 each
    // way. A capsule's height includes its caps, so height 3 gives 1.5. The flat shapes ignore the
    // y size of 1 and expect 0.
    const struct {
        pf::MeshShape shape;
        pf::Vector3 half;  // expected half extents
    } cases[] = {
        {Shape(pf::Primitive::Box, {2, 4, 6}), {1, 2, 3}},
        {Shape(pf::Primitive::Wedge, {2, 1, 3}), {1, 0.5f, 1.5f}},
        {Shape(pf::Primitive::Sphere, {}, 0.75f), {0.75f, 0.75f, 0.75f}},
        {Shape(pf::Primitive::Capsule, {}, 0.5f, 3.f), {0.5f, 1.5f, 0.5f}},
        {Shape(pf::Primitive::Capsule, {}, 1.f, 1.f), {1.f, 1.f, 1.f}},  // shorter than its caps: a sphere
        {Shape(pf::Primitive::Cylinder, {}, 0.25f, 2.f), {0.25f, 1.f, 0.25f}},
        {Shape(pf::Primitive::Grid, {8, 1, 4}), {4, 0, 2}},
        {Shape(pf::Primitive::Plane, {10, 1, 10}), {5, 0, 5}},
    };
    for (const auto& c : cases) {
        const std::string name = pf::EnumName(c.shape.primitive);
        const pf::MeshData m = pf::BuildPrimitiveMesh(c.shape);
        // Stops the test here, because the loops below would pass on an empty mesh without
        // checking anything.
        ASSERT_FALSE(m.triangles.empty()) << name;
        ASSERT_EQ(m.normals.size(), m.vertices.size()) << name;
        EXPECT_EQ(m.triangles.size() % 3, 0u) << name;
        for (int32_t i : m.triangles) {
            ASSERT_TRUE(i >= 0 && static_cast<size_t>(i) < m.vertices.size()) << name;
        }
        for (const pf::Vector3& n : m.normals) {
            EXPECT_NEAR(n.Magnitude(), 1.f, 1e-4f) << name;
        }
        // To meet these extents within 1e-4 a round shape needs vertices on, or almost on, the
        // axes at both ends; a ring that skips them comes out too narrow.
        const Bounds b = BoundsOf(m);
        EXPECT_NEAR(b.max.x, c.half.x, 1e-4f) << name;
        EXPECT_NEAR(b.max.y, c.half.y, 1e-4f) << name;
        EXPECT_NEAR(b.max.z, c.half.z, 1e-4f) << name;
        EXPECT_NEAR(b.min.x, -c.half.x, 1e-4f) << name;
        EXPECT_NEAR(b.min.y, -c.half.y, 1e-4f) << name;
        EXPECT_NEAR(b.min.z, -c.half.z, 1e-4f) << name;
    }
    EXPECT_TRUE(pf::BuildPrimitiveMesh(Shape(pf::Primitive::None)).vertices.empty());
}

TEST(PrimitiveMesh, NormalsPointAwayFromTheCentre) {
    // Grid and plane are left out: they are flat through the origin, so normal and offset are at
    // right angles and their dot product is 0.
    for (pf::Primitive p : {pf::Primitive::Box, pf::Primitive::Sphere, pf::Primitive::Capsule,
                            pf::Primitive::Cylinder, pf::Primitive::Wedge}) {
        const pf::MeshData m = pf::BuildPrimitiveMesh(Shape(p));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            // The wedge's centroid sits toward its high end; its bounding centre is outside the slope.
            const pf::Vector3 centre =
                p == pf::Primitive::Wedge ? pf::Vector3{0, -1.f / 6, 1.f / 6} : pf::Vector3::Zero;
            // The unit wedge's slope passes through the origin, where this product would be 0. Its
            // cross-section has (y, z) corners (-0.5, -0.5), (-0.5, 0.5) and (0.5, 0.5), whose
            // mean is (-1/6, 1/6), a point inside the solid.
            EXPECT_GT(pf::Vector3::Dot(m.normals[i], m.vertices[i] - centre), 0.f)
                << pf::EnumName(p) << " vertex " << i;
        }
    }
}

TEST(PrimitiveMesh, WedgeRisesTowardPlusZ) {
    const pf::MeshData m = pf::BuildPrimitiveMesh(Shape(pf::Primitive::Wedge, {1, 2, 4}));
    bool slopeSeen = false;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const pf::Vector3 v = m.vertices[i];
        // With depth 4 the +z end is at z 2, and no vertex above the middle may stand anywhere
        // else.
        if (v.y > 0.f) {
            EXPECT_FLOAT_EQ(v.z, 2.f) << "the full height stands at the +z end";
        }
        const pf::Vector3 n = m.normals[i];
        // Only the slope has a normal with an upward part; the bottom, the sides and the tall end
        // do not.
        if (n.y > 0.f) {
            slopeSeen = true;
            EXPECT_LT(n.z, 0.f) << "the slope faces -z, up the ramp toward +z";
            // The slope rises 2 over a depth of 4, so its normal runs along y 4, z -2, and the
            // ratio is 4 / 2 = 2.
            EXPECT_NEAR(n.y / -n.z, 4.f / 2.f, 1e-4f);
        }
    }
    // Fails a wedge without any upward normal, for which the slope checks above would never run.
    EXPECT_TRUE(slopeSeen);
}

}  // namespace
