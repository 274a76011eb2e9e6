// The renderer's look: the sun, the ambient light, fog, the sky, shadows and
// the outline of labels in the world. One value per renderer; the defaults are
// the game's bright, soft daylight.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

struct RenderStyle {
    Vec3 sunDirection{0.35f, -1.f, 0.55f};  // the way the light travels (normalised on use)
    Color sunColor{0.62f, 0.59f, 0.54f, 1.f};
    Color skyAmbient{0.47f, 0.51f, 0.60f, 1.f};     // light from above
    Color groundAmbient{0.33f, 0.30f, 0.30f, 1.f};  // light bounced from below
    Color skyZenith{0.33f, 0.62f, 0.96f, 1.f};
    Color skyHorizon{0.83f, 0.93f, 1.f, 1.f};
    float fogStart = 45.f;  // world units from the camera
    float fogEnd = 140.f;
    Color letterbox{0.07f, 0.08f, 0.11f, 1.f};  // the bars around the portrait picture
    int shadowMapSize = 1024;
    float shadowHalfSize = 16.f;  // half the side of the square the shadows cover
    float shadowDepth = 80.f;     // depth of the shadow box along the sun
    Color labelOutline{0.08f, 0.09f, 0.14f, 1.f};
    float labelOutlineWidth = 0.16f;  // in distance-field units (0.5 is the glyph edge)
    float labelLift = 0.3f;           // world labels move this far towards the camera
};

}  // namespace engine
