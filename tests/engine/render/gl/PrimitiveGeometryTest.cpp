/*
 * Builds the mesh of each primitive shape and checks its size, normals, indices and winding. Both
 * tests walk the same table of expected extents, so a shape added there gets all the checks.
 * SCOPED_TRACE names the shape in a failure message, since the loops would not tell it otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/gl/PrimitiveGeometry.h"

namespace {

using engine::MeshData;
using engine::PrimitiveGeometry;
using engine::PrimitiveShape;
using engine::Vec3;

// The corners of the axis-aligned box that a shape's vertices must exactly fill.
struct Extent {
    PrimitiveShape shape;
    Vec3 min;
    Vec3 max;
};

// The unit sizes MeshRenderer documents.
const Extent kExtents[] = {
    {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Cylinder, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    {PrimitiveShape::Capsule, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    {PrimitiveShape::Plane, {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}},
};

TEST(PrimitiveGeometryTest, ShapesHaveTheirUnitSizeAndFitTheirBoundingRadius) {
    for (const Extent& e : kExtents) {
        const MeshData m = PrimitiveGeometry::Build(e.shape);
        SCOPED_TRACE(engine::ToName(e.shape));
        ASSERT_FALSE(m.vertices.empty());
        // Starting far outside any shape lets the first vertex replace both bounds.
        Vec3 lo{1e9f, 1e9f, 1e9f};
        Vec3 hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
            EXPECT_LE(v.position.Length(), PrimitiveGeometry::BoundingRadius(e.shape) + 1e-5f);
            EXPECT_NEAR(v.normal.Length(), 1.f, 1e-4f);
        }
        // Six signed gaps between measured and expected bounds; a shape too small fails just like
        // one too large.
        for (float d : {lo.x - e.min.x, lo.y - e.min.y, lo.z - e.min.z, hi.x - e.max.x,
                        hi.y - e.max.y, hi.z - e.max.z})
            EXPECT_NEAR(d, 0.f, 1e-5f);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (auto i : m.indices)
            ASSERT_LT(i, m.vertices.size());
    }
}

// The renderer culls by winding: every triangle's right-hand normal must point
// out of the shape, the way its vertex normals point.
TEST(PrimitiveGeometryTest, EveryTriangleFacesOutwards) {
    for (const Extent& e : kExtents) {
        const MeshData m = PrimitiveGeometry::Build(e.shape);
        SCOPED_TRACE(engine::ToName(e.shape));
        int faces = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& c = m.vertices[m.indices[t + 2]];
            // The cross product points to the side from which a, b, c run counter-clockwise.
            const Vec3 face = Cross(b.position - a.position, c.position - a.position);
            // A triangle with almost no area has no dependable direction, so its normal proves
            // nothing.
            if (face.Length() < 1e-7f)
                continue;  // a sliver at a pole
            ++faces;
            const Vec3 centre = (a.position + b.position + c.position) / 3.f;
            // The shapes are centred on the origin, so the way to a triangle's centre leads
            // outwards. The plane passes through the origin and gives 0 here, hence the bound just
            // below zero; for it the vertex normals decide.
            EXPECT_GE(Dot(face, centre), -1e-6f) << "triangle " << t / 3 << " faces inwards";
            EXPECT_GT(Dot(face, a.normal + b.normal + c.normal), 0.f) << "triangle " << t / 3;
        }
        // Without this, a mesh made only of slivers would pass with nothing checked.
        EXPECT_GT(faces, 0);
    }
}

}  // namespace
