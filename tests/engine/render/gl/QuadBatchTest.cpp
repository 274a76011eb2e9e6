/*
 * Fills a batch with rectangles, text and sprites and checks how the quads are split into draws
 * and what their vertices hold. Quads keep the order in which they were added, and a draw is a
 * range of them with one sprite texture.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/QuadBatch.h"

namespace {

using engine::QuadBatch;
using engine::QuadMode;

const engine::Vec3 kCorners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(QuadBatchTest, OnlyADifferentSpriteTextureStartsANewDraw) {
    QuadBatch batch;
    batch.AddRectangle(0, 0, 10, 10, 0, engine::Color::White(), 0);
    batch.Add(kCorners, {0, 0}, {1, 1}, engine::Color::White(), QuadMode::Text);
    batch.Add(kCorners, {0, 1}, {1, 0}, engine::Color::White(), QuadMode::Sprite, 7);
    batch.Add(kCorners, {0, 0}, {1, 1}, engine::Color::White(), QuadMode::OutlinedText);
    batch.Add(kCorners, {0, 1}, {1, 0}, engine::Color::White(), QuadMode::Sprite, 7);
    // Texture 9 differs from the 7 in use, so a second draw opens at quad 5, and the rectangle
    // after it joins that draw. The 5 + 2 quads make 28 vertices at four each.
    batch.Add(kCorners, {0, 1}, {1, 0}, engine::Color::White(), QuadMode::Sprite, 9);
    batch.AddRectangle(0, 0, 10, 10, 0, engine::Color::White(), 0);
    const auto draws = batch.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].quadCount, 5u);
    EXPECT_EQ(draws[0].texture, 7u) << "rectangles and text join the sprite's draw";
    EXPECT_EQ(draws[1].firstQuad, 5u);
    EXPECT_EQ(draws[1].quadCount, 2u);
    EXPECT_EQ(draws[1].texture, 9u);
    EXPECT_EQ(batch.Vertices().size(), 28u);

    batch.Clear();
    EXPECT_TRUE(batch.Draws().empty());
    EXPECT_EQ(batch.QuadCount(), 0u);
}

TEST(QuadBatchTest, VerticesCarryCornersColourBytesAndTheRoundedRectangle) {
    QuadBatch batch;
    batch.AddRectangle(10, 20, 100, 40, 0, {1.f, 0.5f, 0.f, 1.f}, 35);
    const auto v = batch.Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, (engine::Vec3{10, 20, 0}));
    EXPECT_EQ(v[2].position, (engine::Vec3{110, 60, 0}));
    // The centre is (60, 40), so the corner at (10, 20) lies at (-50, -20) from it.
    EXPECT_EQ(v[0].uv, (engine::Vec2{-50, -20})) << "offsets from the centre, for the corners";
    EXPECT_EQ(v[2].uv, (engine::Vec2{50, 20}));
    EXPECT_EQ(v[1].color[0], 255);
    // 0.5 * 255 = 127.5, which is rounded up and not cut off.
    EXPECT_EQ(v[1].color[1], 128);
    EXPECT_EQ(v[1].color[2], 0);
    EXPECT_FLOAT_EQ(v[3].shape[0], 0.f);
    // The radius of 35 is limited to 40 / 2 = 20; the next two values are half the width and half
    // the height.
    EXPECT_FLOAT_EQ(v[3].shape[1], 20.f) << "the radius is at most half the shorter side";
    EXPECT_FLOAT_EQ(v[3].shape[2], 50.f);
    EXPECT_FLOAT_EQ(v[3].shape[3], 20.f);
}

}  // namespace
