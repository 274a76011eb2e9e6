/*
 * Builds transform and projection matrices, combines and inverts them, and applies them to points
 * and directions. Vectors are columns multiplied from the right, so in a product the right-hand
 * matrix acts first. TransformPoint and TransformVector ignore the w row, which suits TRS and
 * Orthographic results; a Perspective result needs ProjectPoint.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <numbers>

namespace engine {

// The first three columns are the rotated axes, each stretched by its scale, and the last is the
// translation. A point is therefore scaled, then rotated, then moved. A zero scale on one axis
// makes a matrix that Inverse cannot undo.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    const Vec3 cx = r * Vec3{s.x, 0, 0};
    const Vec3 cy = r * Vec3{0, s.y, 0};
    const Vec3 cz = r * Vec3{0, 0, s.z};
    Mat4 out;
    out.m[0][0] = cx.x, out.m[0][1] = cx.y, out.m[0][2] = cx.z, out.m[0][3] = 0;
    out.m[1][0] = cy.x, out.m[1][1] = cy.y, out.m[1][2] = cy.z, out.m[1][3] = 0;
    out.m[2][0] = cz.x, out.m[2][1] = cz.y, out.m[2][2] = cz.z, out.m[2][3] = 0;
    out.m[3][0] = t.x, out.m[3][1] = t.y, out.m[3][2] = t.z, out.m[3][3] = 1;
    return out;
}

Mat4 Mat4::Perspective(float fovDeg, float aspect, float n, float f) {
    // Dividing by 360 halves the angle and converts it to radians in one step: 90 degrees gives
    // tan 45 and a factor of 1. Aspect must not be zero, and n and f must differ.
    const float t = 1.f / std::tan(fovDeg * std::numbers::pi_v<float> / 360.f);
    Mat4 p;
    p.m[0][0] = t / aspect;
    p.m[1][1] = t;
    p.m[2][2] = (f + n) / (f - n);
    // Copies view-space z into w, so the later divide shrinks things with distance. With n = 1 and
    // f = 3 the depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    p.m[2][3] = 1.f;
    p.m[3][2] = -2.f * f * n / (f - n);
    p.m[3][3] = 0.f;
    return p;
}

// Scales each range to length 2 and shifts its centre to 0, leaving w at 1. With l = 0 and r =
// 800, x = 800 becomes 800 * 0.0025 - 1 = 1. Opposite bounds must differ, as each difference is a
// divisor.
Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0][0] = 2.f / (r - l);
    o.m[1][1] = 2.f / (t - b);
    o.m[2][2] = 2.f / (f - n);
    o.m[3][0] = -(r + l) / (r - l);
    o.m[3][1] = -(t + b) / (t - b);
    o.m[3][2] = -(f + n) / (f - n);
    return o;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, as a direction has no position. Scale still applies, so a
// unit vector may not stay unit length.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec3 Mat4::ProjectPoint(Vec3 p) const {
    const Vec3 q = TransformPoint(p);
    const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // A w near zero has no finite projection, so the undivided point is returned. A negative w
    // still divides: under Perspective, a point behind the eye comes back with x and y mirrored.
    return std::fabs(w) > 1e-12f ? q / w : q;
}

// The order matters: a move by 5 along x times a scale by 2 takes x = 1 to 7, while the swapped
// product takes it to 12.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k][row] * b.m[c][k];
            r.m[c][row] = sum;
        }
    }
    return r;
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion; m is read as a flat column-major array.
    const float* a = &m[0][0];
    // Holds the adjugate, not yet divided by the determinant. Flat index is column * 4 + row, so
    // a[12] is the x translation.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix gives the determinant, reusing cofactors
    // already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix yields identity, which callers cannot tell from a real result. The limit
    // is absolute: a uniform scale of 1e-7 has a determinant near 1e-21 and falls under it.
    if (std::fabs(det) < 1e-20f)
        return r;
    det = 1.f / det;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] * det;
    return r;
}

}  // namespace engine
