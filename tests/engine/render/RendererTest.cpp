/*
 * Loads renderer components from a scene written as JSON and checks the fields they end up with,
 * then follows the per-scene lists of enabled renderers. The first test goes through
 * ContentFixture, which holds the scene text as a file and loads it into a Scene. The second
 * builds its objects by hand and reads AllEnabled after each group of changes, so its expectations
 * depend on all the steps before them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::MeshRenderer;
using engine::SpriteRenderer;

TEST(RendererTest, ContentSetsShapesColoursAndSpriteSizes) {
    testing_support::ContentFixture content;
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
      {"name": "Wall", "components": [{"type": "MeshRenderer", "shape": "Capsule",
                                        "color": "#FF8000"}]},
      {"name": "Plain", "components": [{"type": "MeshRenderer"}]},
      {"name": "Background", "components": [{"type": "SpriteRenderer", "size": [3, 4],
                                              "sprite": "sprites/Sky.png"}]}]})");
    engine::Scene scene;
    ASSERT_TRUE(content.LoadScene(scene, "s.json"));
    const auto* wall = scene.FindObject("Wall")->GetComponent<MeshRenderer>();
    EXPECT_EQ(wall->shape, engine::PrimitiveShape::Capsule);
    // The colour's hex pairs become fractions of 255: FF gives 1, 80 is 128 and gives 128/255, 00
    // gives 0. With six digits and no alpha pair, alpha is 1.
    EXPECT_EQ(wall->color, (engine::Color{1.f, 128.f / 255.f, 0.f, 1.f}));
    const auto* plain = scene.FindObject("Plain")->GetComponent<MeshRenderer>();
    // "Plain" names neither shape nor colour, so these are the component's defaults.
    EXPECT_EQ(plain->shape, engine::PrimitiveShape::Box);
    EXPECT_EQ(plain->color, engine::Color::White());

    auto* background = scene.FindObject("Background")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(background->size, (engine::Vec2{3.f, 4.f}));
    EXPECT_EQ(background->sprite, "sprites/Sky.png");
    background->SetSize({648.87f, 1153.546f});
    EXPECT_EQ(background->size, (engine::Vec2{648.87f, 1153.546f}));
}

TEST(RendererTest, TheEnabledListsFollowEnablingActivityAndDestruction) {
    engine::Scene scene;
    auto& a = scene.CreateObject("A").AddComponent<MeshRenderer>();
    engine::SceneObject& parent = scene.CreateObject("Parent");
    auto& b = scene.CreateObject("B", &parent).AddComponent<MeshRenderer>();
    auto& sprite = scene.CreateObject("S").AddComponent<SpriteRenderer>();
    using List = std::vector<MeshRenderer*>;
    EXPECT_EQ(MeshRenderer::AllEnabled(scene), (List{&a, &b}));
    EXPECT_EQ(SpriteRenderer::AllEnabled(scene), (std::vector<SpriteRenderer*>{&sprite}));

    a.SetEnabled(false);
    EXPECT_EQ(MeshRenderer::AllEnabled(scene), (List{&b}));
    parent.SetActive(false);
    EXPECT_TRUE(MeshRenderer::AllEnabled(scene).empty()) << "an inactive parent hides its children";
    // The first renderer is enabled while the parent is still inactive, so it joins the empty list
    // ahead of the parent's child.
    a.SetEnabled(true);
    parent.SetActive(true);
    EXPECT_EQ(MeshRenderer::AllEnabled(scene), (List{&a, &b})) << "in the order they were enabled";
    scene.Destroy(a.Owner());
    EXPECT_EQ(MeshRenderer::AllEnabled(scene).size(), 2u) << "destruction waits for the frame end";
    scene.FlushDestroyed();
    EXPECT_EQ(MeshRenderer::AllEnabled(scene), (List{&b}));

    // Several leave and come back between two looks at the list.
    auto& c = scene.CreateObject("C").AddComponent<MeshRenderer>();
    auto& d = scene.CreateObject("D").AddComponent<MeshRenderer>();
    auto& e = scene.CreateObject("E").AddComponent<MeshRenderer>();
    c.SetEnabled(false);
    b.SetEnabled(false);
    d.SetEnabled(false);
    b.SetEnabled(true);
    // The list was b, c, d, e. Switching off c, b and d leaves e, and b then rejoins at the end,
    // not in its old place.
    EXPECT_EQ(MeshRenderer::AllEnabled(scene), (List{&e, &b}));
    e.SetEnabled(false);
    c.SetEnabled(true);
    EXPECT_EQ(MeshRenderer::AllEnabled(scene), (List{&b, &c}));
}

}  // namespace
