// Rotations as unit quaternions (x, y, z, w), with Euler access in degrees.
//
// Euler angles follow the usual game convention: a rotation (x, y, z) turns
// first about z, then about x, then about y, all about the world axes, so
// q = Qy * Qx * Qz. ToEuler returns angles in [0, 360). Rotating the forward
// axis (0, 0, 1) by +90 degrees about y gives the right axis (1, 0, 0).
#pragma once

#include "engine/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    static constexpr Quat Identity() { return {0.f, 0.f, 0.f, 1.f}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(Vec3 degrees);
    // The rotation whose forward axis points along `forward` and whose up axis
    // lies in the plane of `forward` and `up`. Identity for a zero forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    Vec3 ToEuler() const;
    Quat Normalized() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quat&) const = default;
};

Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
float Dot(Quat a, Quat b);
// Angle in degrees between two orientations (0 to 180).
float Angle(Quat a, Quat b);
// Spherical interpolation along the shortest arc.
Quat Slerp(Quat a, Quat b, float t);

}  // namespace engine
