// Quads for one pass of the quad shader (interface rectangles, text, sprites),
// in drawing order, cut into as few draws as the textures allow.
//
// Every quad carries its mode (see ShaderSources.h), so rectangles and text of
// any colour share one draw; the font atlas is bound for the whole pass. Only
// sprites bind a texture of their own: a sprite quad joins the current draw
// when that draw uses the same sprite texture or none yet, and starts a new
// draw otherwise. Quads are four vertices (lower-left, lower-right, upper-right,
// upper-left) indexed as two triangles. Lists keep their capacity between
// frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    std::uint8_t color[4];
    float shape[4];  // mode, corner radius, half width, half height
};

enum class QuadMode : int { Rectangle = 0, Text = 1, OutlinedText = 2, Sprite = 3 };

class QuadBatch {
public:
    struct Draw {
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        std::uint32_t texture = 0;  // the sprite texture, 0 when the draw has no sprite
    };

    void Clear();
    // Corners in order lower-left, lower-right, upper-right, upper-left; uv of the
    // lower-left and upper-right corners.
    void Add(const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax, Color color, QuadMode mode,
             std::uint32_t texture = 0);
    // An axis-aligned rectangle at depth z; a corner radius above 0 rounds it.
    void AddRectangle(float x, float y, float width, float height, float z, Color color,
                      float cornerRadius);

    std::span<const QuadVertex> Vertices() const { return vertices_; }
    std::span<const Draw> Draws() const { return draws_; }
    std::size_t QuadCount() const { return vertices_.size() / 4; }

private:
    void Place(std::uint32_t texture);

    std::vector<QuadVertex> vertices_;
    std::vector<Draw> draws_;
};

}  // namespace engine
