/*
 * Builds each primitive from a few helpers that append to one MeshData. Quad makes flat faces,
 * Lathe makes round walls from rings of radius, height and normal, SphereBand supplies such rings
 * for curved parts, and Cap closes a cylinder's end. Each helper offsets its indices by the
 * vertices already present, so they can be called one after another on the same mesh.
 * BoundingRadius must stay in step with the sizes built here, because MeshBatcher culls with it.
 */
#include "engine/render/gl/PrimitiveGeometry.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends four vertices of its own for the face, so neighbouring faces keep separate normals and
// hard edges. The corners must go round so that (b - a) x (c - a) points along the normal; nothing
// here checks that the two agree.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d})
        m.vertices.push_back({p, normal});
    for (int i : {0, 1, 2, 0, 2, 3})
        m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face: corners counter-clockwise seen from outside.
    Quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    Quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    Quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    Quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    Quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    Quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

MeshData Plane() {
    MeshData m;
    Quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

// Rings of a surface of revolution about y: ring r has radius radii[r] at height
// heights[r] and normal directions (cos a * nr[r], ny[r], sin a * nr[r]). Joins
// consecutive rings with quads.
void Lathe(MeshData& m, const std::vector<float>& radii, const std::vector<float>& heights,
           const std::vector<float>& nr, const std::vector<float>& ny) {
    // The rings must run from bottom to top, since the winding below relies on hi lying above lo;
    // the reverse order would turn the triangles inwards.
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    const int around = PrimitiveGeometry::kSegments + 1;  // the seam is doubled
    for (std::size_t r = 0; r < radii.size(); ++r) {
        for (int s = 0; s < around; ++s) {
            const float a = 2.f * kPi * static_cast<float>(s) / PrimitiveGeometry::kSegments;
            const float c = std::cos(a);
            const float si = std::sin(a);
            // Only the ratio of nr to ny matters, because the result is normalised.
            const Vec3 normal = Vec3{c * nr[r], ny[r], si * nr[r]}.Normalized();
            m.vertices.push_back({{c * radii[r], heights[r], si * radii[r]}, normal});
        }
    }
    for (std::size_t r = 0; r + 1 < radii.size(); ++r) {
        for (int s = 0; s < PrimitiveGeometry::kSegments; ++s) {
            // Each ring takes 17 vertices with 16 segments, so s = 15 joins column 15 to column
            // 16, the copy of column 0, and no wrap is needed. Indices must stay below 65536; a
            // sphere uses 9 x 17 = 153 vertices.
            const auto lo = static_cast<std::uint16_t>(base + r * around + s);
            const auto hi = static_cast<std::uint16_t>(lo + around);
            // Seen from outside with y up, increasing angle runs clockwise.
            for (std::uint16_t i :
                 {lo, hi, static_cast<std::uint16_t>(lo + 1), hi,
                  static_cast<std::uint16_t>(hi + 1), static_cast<std::uint16_t>(lo + 1)})
                m.indices.push_back(i);
        }
    }
}

// Rings of a sphere of `radius` from latitude `from` to `to` (radians, -pi/2 at
// the bottom), shifted up by `lift`.
void SphereBand(float radius, float from, float to, int rings, float lift,
                std::vector<float>& radii, std::vector<float>& heights, std::vector<float>& nr,
                std::vector<float>& ny) {
    // The bound is inclusive: `rings` bands need rings + 1 rings, and `rings` must be above 0 for
    // the division.
    for (int i = 0; i <= rings; ++i) {
        const float lat = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
        radii.push_back(radius * std::cos(lat));
        heights.push_back(radius * std::sin(lat) + lift);
        nr.push_back(std::cos(lat));
        ny.push_back(std::sin(lat));
    }
}

MeshData Sphere() {
    MeshData m;
    std::vector<float> radii, heights, nr, ny;
    // Eight bands over 180 degrees give steps of 22.5 degrees, the same as 16 segments around the
    // axis. At the poles the radius shrinks to about 0, so one triangle of each quad there has
    // practically no area.
    SphereBand(0.5f, -kPi / 2, kPi / 2, PrimitiveGeometry::kSegments / 2, 0.f, radii, heights, nr,
               ny);
    Lathe(m, radii, heights, nr, ny);
    return m;
}

MeshData Capsule() {
    MeshData m;
    std::vector<float> radii, heights, nr, ny;
    // A quarter of the segments for each half sphere keeps the sphere's 22.5 degree step. The
    // division is exact only while kSegments is a multiple of 4.
    const int rings = PrimitiveGeometry::kSegments / 4;
    SphereBand(0.5f, -kPi / 2, 0.f, rings, -0.5f, radii, heights, nr, ny);
    // The lower half ends at height -0.5 and this one starts at 0.5, both with radius 0.5, so
    // Lathe's quads between those two rings form the straight wall.
    SphereBand(0.5f, 0.f, kPi / 2, rings, 0.5f, radii, heights, nr, ny);
    Lathe(m, radii, heights, nr, ny);
    return m;
}

// A fan around a centre vertex. The rim has its own vertices because the cap's normal points along
// y while the wall's points sideways.
void Cap(MeshData& m, float y, float normalY) {
    const auto centre = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, normalY, 0}});
    for (int s = 0; s < PrimitiveGeometry::kSegments; ++s) {
        const float a = 2.f * kPi * static_cast<float>(s) / PrimitiveGeometry::kSegments;
        m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, normalY, 0}});
    }
    for (int s = 0; s < PrimitiveGeometry::kSegments; ++s) {
        // The modulo closes the fan: for s = 15, a is centre + 16 and b returns to centre + 1.
        const auto a = static_cast<std::uint16_t>(centre + 1 + s);
        const auto b =
            static_cast<std::uint16_t>(centre + 1 + (s + 1) % PrimitiveGeometry::kSegments);
        // The top cap is seen from above, where increasing angle runs clockwise.
        if (normalY > 0) {
            m.indices.insert(m.indices.end(), {centre, b, a});
        } else {
            m.indices.insert(m.indices.end(), {centre, a, b});
        }
    }
}

MeshData Cylinder() {
    MeshData m;
    // Both rings have horizontal normals, so the wall is shaded straight up to the caps' edges.
    Lathe(m, {0.5f, 0.5f}, {-1.f, 1.f}, {1.f, 1.f}, {0.f, 0.f});
    Cap(m, 1.f, 1.f);
    Cap(m, -1.f, -1.f);
    return m;
}

}  // namespace

MeshData PrimitiveGeometry::Build(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return Box();
        case PrimitiveShape::Sphere:
            return Sphere();
        case PrimitiveShape::Cylinder:
            return Cylinder();
        case PrimitiveShape::Capsule:
            return Capsule();
        case PrimitiveShape::Plane:
            return Plane();
    }
    // Reached only by a value outside the enumerators.
    return Box();
}

float PrimitiveGeometry::BoundingRadius(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return 0.8660254f;  // half the diagonal of the unit cube
        case PrimitiveShape::Sphere:
            return 0.5f;
        case PrimitiveShape::Cylinder:
            return 1.118034f;  // corner of the 0.5 x 1 half-section
        case PrimitiveShape::Capsule:
            // The poles are the farthest points, 0.5 of half wall plus 0.5 of cap radius.
            return 1.f;
        case PrimitiveShape::Plane:
            // Half the diagonal of the unit square, the root of 0.5.
            return 0.7071068f;
    }
    // Also covers the box that Build returns for such a value, whose radius is 0.866.
    return 1.f;
}

}  // namespace engine
