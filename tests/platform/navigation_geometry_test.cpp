// Primitive shapes as bake triangles: winding (the outside is the walkable
// side), inside tests, and degenerate sizes.

#include <gtest/gtest.h>

#include "platform/navigation/internal/navigation_geometry.h"

namespace {

using pf::Primitive;
using pf::Vector3;

// Turns primitive shapes into triangles and checks them against points known to lie inside and
// outside. Each case builds a shape here, appends its triangles to a soup, then tests their count,
// their winding and the inside test. Shapes with unusable sizes must be described by a message and
// add no triangles.
pf::MeshShape Shape(Primitive p, Vector3 size = {2.f, 1.f, 4.f}, float radius = 0.5f, float height = 3.f) {
    pf::MeshShape s;
    s.primitive = p;
    s.size = size;
    s.radius = radius;
    s.height = height;
    s.subdivisions = 3;
    return s;
}

struct ShapeCase {
    const char* name;
    pf::MeshShape shape;
    Vector3 interior;  // a point inside the solid (below the surface for flat shapes)
    Vector3 outside;   // a point just outside
    // Whole triangles, each taking three indices in the soup. A box has 6 faces of 2, and a grid
    // with 3 subdivisions has 3 x 3 cells of 2, giving 18.
    size_t triangles;
};

class NavigationPrimitive : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(NavigationPrimitive, TrianglesFaceOutwardAndInsideTestMatchesTheShape) {
    const ShapeCase& c = GetParam();
    pf::detail::TriangleSoup soup;
    pf::detail::AppendPrimitive(c.shape, soup);
    ASSERT_EQ(soup.indices.size(), c.triangles * 3);
    for (size_t i = 0; i < soup.indices.size(); i += 3) {
        const Vector3 a = soup.vertices[soup.indices[i]];
        const Vector3 b = soup.vertices[soup.indices[i + 1]];
        const Vector3 d = soup.vertices[soup.indices[i + 2]];
        const Vector3 normal = Vector3::Cross(b - a, d - a);
        // The normal must point away from the interior point. This sign test works for all these
        // shapes because they are convex; for flat ones the point lies below, so outward means up.
        EXPECT_GT(Vector3::Dot(normal, (a + b + d) / 3.f - c.interior), 0.f) << "triangle " << i / 3;
    }
    // Flat shapes enclose nothing, so even their interior point must be reported as not inside.
    const bool flat = c.shape.primitive == Primitive::Plane || c.shape.primitive == Primitive::Grid;
    EXPECT_EQ(pf::detail::InsidePrimitive(c.shape, c.interior), !flat);
    EXPECT_FALSE(pf::detail::InsidePrimitive(c.shape, c.outside));
}

// The points sit close to the surface. The wedge rises along +z: at z = -1 its slope is at y =
// -0.25, so 0.1 is outside, while at z = 1 it is at 0.25 and -0.25 is inside. The capsule's height
// of 3 includes its caps, which puts its top at 1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NavigationPrimitive,
    ::testing::Values(
        ShapeCase{"Box", Shape(Primitive::Box), {0.9f, 0.4f, -1.9f}, {1.1f, 0.f, 0.f}, 12},
        ShapeCase{"Wedge", Shape(Primitive::Wedge), {0.f, -0.25f, 1.f}, {0.f, 0.1f, -1.f}, 8},
        ShapeCase{"Plane", Shape(Primitive::Plane), {0.f, -1.f, 0.f}, {0.f, 0.1f, 0.f}, 2},
        ShapeCase{"Grid", Shape(Primitive::Grid), {0.f, -1.f, 0.f}, {0.f, 0.1f, 0.f}, 18},
        ShapeCase{"Sphere", Shape(Primitive::Sphere), {0.f, 0.f, 0.f}, {0.f, 0.51f, 0.f}, 224},
        ShapeCase{"Capsule", Shape(Primitive::Capsule), {0.f, 1.2f, 0.f}, {0.f, 1.51f, 0.f}, 256},
        ShapeCase{"Cylinder", Shape(Primitive::Cylinder), {0.f, 1.4f, 0.f}, {0.51f, 0.f, 0.f}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationPrimitiveProblems, DegenerateSizesAreNamedAndGiveNoTriangles) {
    const struct {
        pf::MeshShape shape;
        const char* problem;
    } cases[] = {
        {Shape(Primitive::Box, {1.f, 0.f, 1.f}), "size.y must be > 0 (got 0)"},
        {Shape(Primitive::Wedge, {1.f, 1.f, -2.f}), "size.z must be > 0 (got -2)"},
        {Shape(Primitive::Plane, {NAN, 1.f, 1.f}), "size.x must be > 0 (got NaN)"},
        {Shape(Primitive::Sphere, {}, 0.f), "radius must be > 0 (got 0)"},
        {Shape(Primitive::Capsule, {}, 0.5f, -1.f), "height must be > 0 (got -1)"},
        {Shape(Primitive::None), "has no primitive shape"},
    };
    for (const auto& c : cases) {
        // The sphere and capsule cases pass a zero size, yet only radius or height is named: size
        // is not checked for them.
        EXPECT_EQ(pf::detail::ShapeProblem(c.shape), c.problem);
        pf::detail::TriangleSoup soup;
        pf::detail::AppendPrimitive(c.shape, soup);
        EXPECT_TRUE(soup.indices.empty()) << c.problem;
    }
    EXPECT_EQ(pf::detail::ShapeProblem(Shape(Primitive::Plane, {1.f, 0.f, 1.f})), "")
        << "a plane has no height";
}

}  // namespace
