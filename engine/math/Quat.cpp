/*
 * Builds quaternions from angles or directions, composes and blends them, and reads Euler angles
 * back. The formulas for rotating, measuring and blending expect unit quaternions. In a product
 * the right-hand rotation acts first, which Euler and ToEuler both rely on.
 */
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

float WrapDegrees(float d) {
    float r = std::fmod(d, 360.f);
    if (r < 0.f)
        r += 360.f;
    // Adding 360 to a tiny negative remainder such as -1e-6 rounds to exactly 360, which must
    // become 0 to stay in range.
    if (r >= 360.f)
        r -= 360.f;
    return r;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    // Quaternions store half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) *
           AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (IsNearlyZero(f))
        return Identity();
    Vec3 r = Cross(up, f);
    // Looking along up leaves no sideways direction to derive. With the default up and a forward
    // of (0, 1, 0), the fallback gives r = (-1, 0, 0) and u = (0, 0, 1).
    if (r.SqrLength() < 1e-12f)
        r = Cross(Vec3::Forward(), f);  // forward parallel to up
    r = r.Normalized();
    const Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // The branches solve for a component that is large enough to divide by; s is four times that
    // component. Facing (0, 0, -1) gives a diagonal of -1, 1, -1 and a trace of -1, so the third
    // branch runs with s = 4 and y = 1.
    const float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.f) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Vec3 Quat::ToEuler() const {
    // Inverse of Qy * Qx * Qz: read the angles off the rotation matrix.
    const float sinX = 2.f * (w * x - y * z);
    Vec3 e;
    // Also keeps values that rounding pushed past 1 away from asin. It takes in pitches within
    // about 0.26 degrees of vertical, where y and z turn about the same axis: (90, 30, 10) reads
    // back as about (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: x is +-90 degrees; put the whole remaining turn into y.
        e.x = std::copysign(90.f, sinX);
        e.y = std::atan2(2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRadToDeg;
        e.y = -e.y;
        e.z = 0.f;
    } else {
        e.x = std::asin(sinX) * kRadToDeg;
        e.y = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y)) * kRadToDeg;
        e.z = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z)) * kRadToDeg;
    }
    return {WrapDegrees(e.x), WrapDegrees(e.y), WrapDegrees(e.z)};
}

Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to carry a direction, so identity stands in for a division by nearly zero.
    if (len < 1e-12f)
        return Identity();
    return {x / len, y / len, z / len, w / len};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates by two cross products instead of forming q * v * inverse(q); the result is only a pure
// rotation for a unit q.
Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.f;
    return v + t * q.w + Cross(u, t);
}

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Angle(Quat a, Quat b) {
    // q and -q are the same orientation, hence the absolute value. The cap at 1 keeps rounding
    // from making acos return NaN.
    const float d = std::min(std::fabs(Dot(a, b)), 1.f);
    return 2.f * std::acos(d) * kRadToDeg;
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosTheta = Dot(a, b);
    // Flipping b's sign keeps its orientation but takes the shorter way round; a dot of -0.8
    // becomes 0.8.
    if (cosTheta < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Below about 3.6 degrees of rotation apart, sinTheta nears zero as a divisor, so a straight
    // blend, normalised again, replaces the arc.
    if (cosTheta > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
