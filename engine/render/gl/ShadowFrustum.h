// Where the sun's shadow map looks: a square box along the light direction
// around the part of the track the camera is looking at.
//
// The box (2 halfSize wide and high, `depth` deep along the light) is centred on
// the camera's focus: the point where its view axis meets the ground plane y = 0
// (clamped between kMinFocus and kMaxFocus units ahead, kLevelFocus for a camera
// that does not look down), moved ahead by half the box's half size so that
// little of it is spent behind the camera. The centre is snapped to whole shadow
// texels in light space, so shadows do not shimmer as the camera moves.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class ShadowFrustum {
public:
    static constexpr float kMinFocus = 2.f;
    static constexpr float kMaxFocus = 30.f;
    static constexpr float kLevelFocus = 12.f;

    // The light's view-projection for a camera at `eye` looking along `forward`.
    static Mat4 Fit(Vec3 lightDirection, Vec3 eye, Vec3 forward, float halfSize, float depth,
                    int mapSize);
    static Vec3 Focus(Vec3 eye, Vec3 forward, float halfSize);
};

}  // namespace engine
