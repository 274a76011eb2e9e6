/*
 * Places mesh renderers before a fixed camera and checks how the batcher sorts them into draw
 * lists. Opaque renderers end up in one near-to-far list for each shape, translucent ones in a
 * single far-to-near list cut into runs of equal shape. Collect() has to run before the lists are
 * read, and a later call replaces what the earlier one gathered.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/MeshBatcher.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Color;
using engine::MeshBatcher;
using engine::MeshRenderer;
using engine::PrimitiveShape;

// A scene of renderers in front of a camera at the origin looking along +z.
class MeshBatcherTest : public ::testing::Test {
protected:
    // Returns the renderer so that a test can go on to change its emission or its transform before
    // collecting.
    MeshRenderer& Add(const char* name, PrimitiveShape shape, engine::Vec3 at, Color color,
                      int layer = 0) {
        engine::SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.SetLayer(layer);
        auto& r = o.AddComponent<MeshRenderer>();
        r.shape = shape;
        r.color = color;
        return r;
    }
    // The defaults let every layer through and include translucent renderers. Distances are
    // measured from the origin, where the camera stands.
    void Collect(std::uint32_t mask = ~0u, bool translucent = true) {
        batcher.Collect(MeshRenderer::AllEnabled(scene), view, mask, {0, 0, 0}, translucent);
    }

    engine::Scene scene;
    engine::Frustum view{engine::Mat4::Perspective(60.f, 1.f, 0.3f, 100.f)};
    MeshBatcher batcher;
};

TEST_F(MeshBatcherTest, OpaqueRenderersGroupByShapeWhateverTheirNumber) {
    // Added from z = 54 down to z = 5, so a near-to-far result cannot come from the order of
    // creation.
    for (int i = 49; i >= 0; --i)
        Add("Piece", PrimitiveShape::Box, {0, 0, 5.f + i}, Color::White());
    // The emission of 3 lies above the limit on purpose: the instance must come out with 1.
    Add("Ball", PrimitiveShape::Sphere, {1, 0, 5}, {1, 0, 0, 1}).emission = 3.f;
    Collect();
    const auto boxes = batcher.Opaque(PrimitiveShape::Box);
    ASSERT_EQ(boxes.size(), 50u);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_FLOAT_EQ(boxes[i].model.m[3][2], 5.f + static_cast<float>(i)) << "near to far";
    ASSERT_EQ(batcher.Opaque(PrimitiveShape::Sphere).size(), 1u);
    EXPECT_EQ(batcher.Opaque(PrimitiveShape::Sphere)[0].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(batcher.Opaque(PrimitiveShape::Sphere)[0].model.m[3][0], 1.f);
    EXPECT_FLOAT_EQ(batcher.Opaque(PrimitiveShape::Sphere)[0].emission, 1.f) << "at most 1";
    EXPECT_FLOAT_EQ(batcher.Opaque(PrimitiveShape::Box)[0].emission, 0.f);
    EXPECT_TRUE(batcher.Translucent().empty());
    EXPECT_EQ(batcher.InstanceCount(), 51u);
}

TEST_F(MeshBatcherTest, TranslucentRenderersSortFarToNearInRunsOfAShape) {
    Add("Near", PrimitiveShape::Box, {0, 0, 4}, {1, 1, 1, 0.5f});
    Add("Far", PrimitiveShape::Box, {0, 0, 30}, {1, 1, 1, 0.5f});
    Add("Middle", PrimitiveShape::Sphere, {0, 0, 10}, {1, 1, 1, 0.5f});
    Add("Middle2", PrimitiveShape::Sphere, {0, 0, 12}, {1, 1, 1, 0.5f});
    Add("Invisible", PrimitiveShape::Box, {0, 0, 8}, {1, 1, 1, 0.f});
    Collect();
    const auto sorted = batcher.Translucent();
    ASSERT_EQ(sorted.size(), 4u) << "a fully transparent renderer is not drawn";
    const float order[] = {30, 12, 10, 4};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(sorted[i].model.m[3][2], order[i]);
    // The sorted shapes are Box (30), Sphere (12), Sphere (10), Box (4). Only neighbours of one
    // shape may merge, or the depth order would be lost, so the two boxes stay in separate runs
    // and the last run starts at index 3.
    const auto runs = batcher.TranslucentRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].shape, PrimitiveShape::Box);
    EXPECT_EQ(runs[1].shape, PrimitiveShape::Sphere);
    EXPECT_EQ(runs[1].count, 2u);
    EXPECT_EQ(runs[2].first, 3u);

    Collect(~0u, false);
    EXPECT_TRUE(batcher.Translucent().empty()) << "shadow casters leave translucent ones out";
}

TEST_F(MeshBatcherTest, LayersOutsideTheMaskAndObjectsOutsideTheViewAreLeftOut) {
    Add("Seen", PrimitiveShape::Box, {0, 0, 10}, Color::White(), 0);
    Add("Effect", PrimitiveShape::Box, {0, 0, 10}, Color::White(), 5);
    Add("Behind", PrimitiveShape::Box, {0, 0, -10}, Color::White(), 0);
    MeshRenderer& big = Add("Big", PrimitiveShape::Box, {0, 0, -10}, Color::White(), 0);
    // The unit box grows to 30 units in z around its centre at -10 and so spans -25 to 5, past the
    // near plane at 0.3. A test of the centre alone would drop it.
    big.GetTransform().SetLocalScale({1, 1, 30});  // reaches into the view from behind
    // Stands in full view on layer 0, so only its zero scale can keep it out.
    Add("Flat", PrimitiveShape::Box, {0, 0, 10}, Color::White(), 0)
        .GetTransform()
        .SetLocalScale({0, 0, 0});
    // Bit n of the mask stands for layer n. Effect falls to the mask here, Behind to the view and
    // Flat to its scale.
    Collect(1u << 0);
    EXPECT_EQ(batcher.Opaque(PrimitiveShape::Box).size(), 2u) << "Seen and Big";
    Collect(1u << 5);
    EXPECT_EQ(batcher.Opaque(PrimitiveShape::Box).size(), 1u) << "Effect only";
}

}  // namespace
