// Triangle meshes of the unit primitives that MeshRenderer names, built once on
// the CPU for the renderer to upload.
//
// Shapes and sizes follow MeshRenderer: a box of 1 x 1 x 1, a sphere of diameter
// 1, a cylinder and a capsule of diameter 1 and height 2 along y, and a plane of
// 1 x 1 in x-z facing +y, all centred on the origin. Each triangle's right-hand
// normal ((b - a) x (c - a)) points outwards; in the engine's view (x right, y up,
// z into the screen) that is clockwise on screen, which the renderer takes as the
// front face. Normals are unit length (flat on the box, the plane and the
// cylinder's caps, smooth on round surfaces). Round shapes use kSegments around
// the axis, a low-poly count that keeps software rasterisers fast and suits the
// game's faceted look. Indices are 16-bit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

class PrimitiveGeometry {
public:
    static constexpr int kSegments = 16;
    static constexpr int kShapeCount = 5;

    static MeshData Build(PrimitiveShape shape);
    // Radius of the sphere about the origin that holds the unit shape.
    static float BoundingRadius(PrimitiveShape shape);
};

}  // namespace engine
