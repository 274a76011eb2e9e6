// The shipped result screen: the loss tells why (the fire, a thief wall with
// nothing to take, or neither: a debug loss) with a hint that fits, after the
// camera has shown the fire's catch (and the character in front of the flames,
// not under them); and it reads as one message on every
// portrait shape: the texts of each variant lie apart from each other inside an
// opaque card (so nothing of the level behind, such as the finish gate's
// banner, shows through them), the button below it, all on the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Device.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"
#include "tests/support/GameWorld.h"

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The shipped scene playing one fixture level, its menu tapped away.
void Play(testing_support::GameWorld& game, const std::string& level) {
    game.PutShippedScene();
    game.Put("settings/Levels.json",
             R"({"type": "LevelsData", "_levels": ["levels/)" + level + R"(.setting.json"]})");
    ASSERT_TRUE(game.Start());
    game.Frames(1);
    game.Tap({540, 960});
}

TEST(ResultScreenTest, TheLossSaysWhatEndedTheLevelAndTheAnalyticsLinesStayTheSame) {
    struct Case {
        const char* level;
        bool debugLoss;
        const char* shown;
        const char* subtitle;
    };
    const Case cases[] = {
        {"IronWall", false, "Fire", "The fire caught you"},
        {"Thieves", false, "Thief", "No full set for the thief"},
        {"Open", true, "Other", "Give it another go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        testing_support::GameWorld game;
        Play(game, c.level);
        if (c.debugLoss)
            GameManager::Instance()->GoToResult(false, 1);
        while (!game.Get<engine::Canvas>("UI/Result").Enabled() && game.Now() < 20.0)
            game.Frames(1);
        ASSERT_TRUE(game.Object("UI/Result/Lose").ActiveInHierarchy());
        for (const char* variant : {"Fire", "Thief", "Other"}) {
            EXPECT_EQ(game.Object(std::string("UI/Result/Lose/") + variant).ActiveInHierarchy(),
                      std::string(variant) == c.shown)
                << variant;
        }
        const std::string shown = std::string("UI/Result/Lose/") + c.shown;
        EXPECT_EQ(game.Get<engine::TextLabel>(shown + "/Subtitle").Text(), c.subtitle);
        EXPECT_EQ(game.events.lines.size(), 2u);
        EXPECT_EQ(game.events.lines.back(),
                  R"({"status":"Fail","progression":"Level_0","score":0})");
    }
}

TEST(ResultScreenTest, TheCameraLooksAtTheFiresCatchBeforeTheResultShows) {
    testing_support::GameWorld game;
    Play(game, "IronWall");
    while (game.events.lines.size() < 2 && game.Now() < 20.0)
        game.Frames(1);
    ASSERT_EQ(game.events.lines.size(), 2u);
    game.RunFor(1.3);
    EXPECT_FALSE(game.Get<engine::Canvas>("UI/Result").Enabled()) << "not before _loseDelay";
    const engine::Vec3 rig = game.Object("Cameras/CameraRig").GetTransform().EulerAngles();
    const engine::Vec3 view = game.Object("Cameras/LossView").GetTransform().EulerAngles();
    EXPECT_NEAR(rig.x, view.x, 0.5f);
    EXPECT_NEAR(rig.y, view.y, 0.5f) << "the rig has turned to the loss view";
}

TEST(ResultScreenTest, EachVariantReadsAsOneMessageOnEveryPortraitShape) {
    const std::pair<int, int> screens[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {720, 1280}};
    const std::pair<const char*, const char*> variants[] = {{"Win", "Win/Next"},
                                                            {"Lose/Fire", "Lose/Retry"},
                                                            {"Lose/Thief", "Lose/Retry"},
                                                            {"Lose/Other", "Lose/Retry"}};
    testing_support::GameWorld game;
    game.PutShippedScene();
    ASSERT_TRUE(game.Start());
    const auto rectOf = [&](const std::string& path) {
        return game.Get<engine::RectTransform>(path).ScreenRect();
    };
    const auto& card = game.Get<engine::Image>("UI/Result/Card");
    EXPECT_EQ(card.GetColor().a, 1.f) << "an opaque card";
    EXPECT_FALSE(game.Object("UI/Result/Score").ActiveSelf()) << "the place means nothing here";
    for (const auto& [w, h] : screens) {
        engine::Screen::SetSize(w, h);
        const engine::Rect screen{0.f, 0.f, static_cast<float>(w), static_cast<float>(h)};
        const engine::Rect cardRect = rectOf("UI/Result/Card");
        EXPECT_TRUE(Inside(cardRect, screen)) << w << "x" << h;
        for (const auto& [variant, button] : variants) {
            SCOPED_TRACE(std::string(variant) + " on " + std::to_string(w) + "x" +
                         std::to_string(h));
            std::vector<engine::Rect> texts;
            for (const engine::SceneObject* child :
                 game.Object("UI/Result/" + std::string(variant)).Children()) {
                if (child->GetComponent<engine::TextLabel>() != nullptr)
                    texts.push_back(child->GetComponent<engine::RectTransform>()->ScreenRect());
            }
            ASSERT_GE(texts.size(), 2u) << "a title and a subtitle";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(Inside(texts[i], cardRect)) << "text " << i;
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Overlap(texts[i], texts[j])) << "texts " << i << " and " << j;
            }
            const engine::Rect buttonRect = rectOf("UI/Result/" + std::string(button));
            EXPECT_TRUE(Inside(buttonRect, screen));
            EXPECT_FALSE(Overlap(buttonRect, cardRect));
        }
    }
    engine::Screen::SetSize(1080, 1920);
}

// The flames end where the fire's reach does (its trigger's front face), so the
// character it touches stands in front of them, not under them: no particle of a
// flame layer reaches past it, however large it is drawn.
TEST(ResultScreenTest, TheCharacterTheFireTouchesStandsInFrontOfItsFlames) {
    testing_support::GameWorld game;
    game.PutShippedScene();
    ASSERT_TRUE(game.Start());
    engine::ParticleEffect::SetSimulationEnabled(true);
    game.RunFor(1.5);
    engine::ParticleEffect::SetSimulationEnabled(false);
    const engine::SceneObject& fire = game.Object("Level/Fire");
    const auto* reach = fire.GetComponent<engine::BoxCollider>();
    ASSERT_NE(reach, nullptr);
    const float front = fire.GetTransform().Position().z + 0.5f * reach->Size().z;
    for (const char* layer : {"Bed", "Flames", "Crown"}) {
        const auto* flames =
            game.Object("Level/Fire/" + std::string(layer)).GetComponent<engine::ParticleEffect>();
        ASSERT_NE(flames, nullptr) << layer;
        EXPECT_FALSE(flames->Particles().empty()) << layer;
        for (const engine::Particle& p : flames->Particles())
            EXPECT_LE(p.position.z + 0.5f * flames->SizeAt(p), front + 1e-4f) << layer;
    }
}

}  // namespace
