// An axis-aligned rectangle in 2D: its lower-left corner and its size.
#pragma once

#include "engine/math/Vec.h"

namespace engine {

struct Rect {
    float x = 0.f;  // left edge
    float y = 0.f;  // bottom edge
    float width = 0.f;
    float height = 0.f;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two rectangles is in both.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
