// What the renderer did for the last frame, for benchmarks, tests and the
// player's diagnostics.
#pragma once

namespace engine {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshInstances = 0;  // drawn in camera passes (shadow casters not counted)
    int shadowCasters = 0;
    int particles = 0;
    int quads = 0;  // sprites, glyphs and interface rectangles
};

}  // namespace engine
