/*
 * Appends quads as vertices and counts them into draws by sprite texture. AddRectangle goes
 * through Add, and Add calls Place before it pushes vertices, because a new draw takes the current
 * QuadCount as its first quad.
 */
#include "engine/render/gl/QuadBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

}  // namespace

void QuadBatch::Clear() {
    vertices_.clear();
    draws_.clear();
}

// Texture 0 fits into any draw, and a draw without a texture adopts the first sprite's. Text,
// sprite 7, text, sprite 9 gives a draw of three quads with texture 7, then one with 9.
void QuadBatch::Place(std::uint32_t texture) {
    if (draws_.empty() ||
        (texture != 0 && draws_.back().texture != 0 && draws_.back().texture != texture)) {
        draws_.push_back({QuadCount(), 0, texture});
    } else if (texture != 0) {
        draws_.back().texture = texture;
    }
    ++draws_.back().quadCount;
}

void QuadBatch::Add(const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax, Color color, QuadMode mode,
                    std::uint32_t texture) {
    Place(mode == QuadMode::Sprite ? texture : 0);
    const Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    const std::uint8_t c[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(
            {corners[i], uvs[i], {c[0], c[1], c[2], c[3]}, {static_cast<float>(mode), 0, 0, 0}});
    }
}

void QuadBatch::AddRectangle(float x, float y, float width, float height, float z, Color color,
                             float cornerRadius) {
    const Vec3 corners[4] = {
        {x, y, z}, {x + width, y, z}, {x + width, y + height, z}, {x, y + height, z}};
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    // Width and height must not be negative, or the clamp's bounds cross. A 60 x 20 rectangle with
    // radius 15 gets 10.
    const float radius = std::clamp(cornerRadius, 0.f, std::min(hw, hh));
    // Texture coordinates carry the offset from the centre, for the rounded corners.
    Add(corners, {-hw, -hh}, {hw, hh}, color, QuadMode::Rectangle);
    // Add left these three slots at 0; the mode in shape[0] stays.
    for (std::size_t i = vertices_.size() - 4; i < vertices_.size(); ++i) {
        vertices_[i].shape[1] = radius;
        vertices_[i].shape[2] = hw;
        vertices_[i].shape[3] = hh;
    }
}

}  // namespace engine
