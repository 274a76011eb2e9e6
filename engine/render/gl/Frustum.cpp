/*
 * Builds each plane as matrix row 3 plus or minus row 0, 1 or 2, because -w <= x and x <= w
 * rearrange to w + x >= 0 and w - x >= 0.
 */
#include "engine/render/gl/Frustum.h"

#include <initializer_list>

namespace engine {

Frustum::Frustum(const Mat4& vp) {
    auto row = [&](int i) { return Vec3{vp.m[0][i], vp.m[1][i], vp.m[2][i]}; };
    auto rowW = [&](int i) { return vp.m[3][i]; };
    int k = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            Plane p{row(3) + row(axis) * sign, rowW(3) + rowW(axis) * sign};
            const float length = p.normal.Length();
            if (length > 0.f) {
                p.normal = p.normal / length;
                p.offset /= length;
            }
            planes_[k++] = p;
        }
    }
}

// A default-built frustum has all-zero planes, so it keeps every sphere of non-negative radius.
bool Frustum::Intersects(Vec3 centre, float radius) const {
    for (const Plane& p : planes_) {
        if (Dot(p.normal, centre) + p.offset < -radius)
            return false;
    }
    return true;
}

}  // namespace engine
