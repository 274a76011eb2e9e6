/*
 * Fit turns a light direction and a camera pose into one matrix: Focus picks a ground point, which
 * is moved into light space, rounded to the texel grid and used as the origin of an orthographic
 * view. No state is kept between calls.
 */
#include "engine/render/gl/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 ShadowFrustum::Focus(Vec3 eye, Vec3 forward, float halfSize) {
    const Vec3 f = forward.Normalized();
    float along = kLevelFocus;
    // An eye at height 6 with f.y = -0.5 meets the ground 6 / 0.5 = 12 units ahead. Flatter views
    // would divide by nearly zero.
    if (f.y < -0.05f)
        along = std::clamp(eye.y / -f.y, kMinFocus, kMaxFocus);
    Vec3 focus = eye + f * along;
    focus.y = 0.f;
    const Vec3 ahead = Vec3{f.x, 0.f, f.z}.Normalized();
    return focus + ahead * (halfSize * 0.5f);
}

Mat4 ShadowFrustum::Fit(Vec3 lightDirection, Vec3 eye, Vec3 forward, float halfSize, float depth,
                        int mapSize) {
    const Vec3 d = lightDirection.Normalized();
    // LookRotation needs an up vector that is not parallel to d, so near-vertical light uses
    // Forward.
    const Vec3 up = std::fabs(d.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    const Quat r = Quat::LookRotation(d, up);
    const Quat toLight = r.Inverse();
    // Snap the centre to the texel grid of the light's x-y plane.
    Vec3 centre = toLight * Focus(eye, forward, halfSize);
    const float texel = 2.f * halfSize / static_cast<float>(std::max(mapSize, 1));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const Mat4 view = Mat4::TRS(r * centre, r, Vec3::One()).Inverse();
    return Mat4::Orthographic(-halfSize, halfSize, -halfSize, halfSize, -depth * 0.5f,
                              depth * 0.5f) *
           view;
}

}  // namespace engine
