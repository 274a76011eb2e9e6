// The six clip planes of a view-projection matrix, for culling bounding spheres.
//
// Planes are taken from the matrix rows (clip-space -w <= x, y, z <= w, the
// OpenGL convention of Mat4::Perspective) and normalised, so a plane's value at a
// point is its signed distance, positive inside. A sphere is kept unless it lies
// wholly outside one plane: conservative (a sphere near a corner may be kept),
// never drops a visible one.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);

    bool Intersects(Vec3 centre, float radius) const;

private:
    struct Plane {
        Vec3 normal{};
        float offset = 0.f;
    };
    Plane planes_[6]{};
};

}  // namespace engine
