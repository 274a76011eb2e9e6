// 4x4 matrices of 32-bit floats, column-major (m[column][row]) as OpenGL reads them.
//
// Used for world matrices of transforms and for camera view and projection.
// View space looks along +z (the world's forward axis); Perspective maps the
// depth range [near, far] to clip-space z in [-w, w].
#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
    // The view-space box [left, right] x [bottom, top] x [near, far] to clip space
    // (x, y and z in [-1, 1]), with the same +z view axis as Perspective.
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                             float farClip);

    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    // Point transform with the perspective divide.
    Vec3 ProjectPoint(Vec3 p) const;
    Mat4 Inverse() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace engine
