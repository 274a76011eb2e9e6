// What a blow and a break show, play and vibrate, on a small fixture: a wall of
// two pieces with its label, the feedback with two pop-ups, the camera follower's
// shake, a sound manager with the hit and break clips (no spread authored, so
// pitches and volumes are exact) and the haptics recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Sound/SoundManager.h"
#include "game/Visual/BlowFeedback.h"
#include "game/Visual/Cameras/CameraShake.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/HapticsRecord.h"

namespace {

using engine::Color;
using TELO::Visual::BlowFeedback;

// The cameras and the wall both stand at x 2.5, the value the pop-ups' sideways distance is
// measured from. Only Right has an emission authored, so a piece that already glows is covered
// beside one that has none set.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "Sound", "components": [{"type": "SoundManager",
      "audioSources": ["Templates/Hit", "Templates/Break"]}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Hit", "components": [{"type": "AudioSource", "volume": 0.7}]},
      {"name": "Break", "components": [{"type": "AudioSource", "volume": 0.9}]}]},
    {"name": "Haptics", "components": [{"type": "HapticFeedback"}]},
    {"name": "Cameras", "position": [2.5, 0, 0], "components": [{"type": "CameraShake"}]},
    {"name": "Feedback", "components": [{"type": "BlowFeedback", "_shake": "Cameras",
       "_pops": ["Feedback/Pop0", "Feedback/Pop1"]}],
     "children": [
       {"name": "Pop0", "components": [{"type": "TextLabel", "fontSize": 90}]},
       {"name": "Pop1", "components": [{"type": "TextLabel", "fontSize": 90}]}]},
    {"name": "Wall", "position": [2.5, 1, 10], "components": [{"type": "Obstacle"}], "children": [
      {"name": "Label", "position": [0, 1.55, -0.3], "components": [{"type": "TextLabel", "text": "30"}]},
      {"name": "Left", "components": [{"type": "MeshRenderer", "color": "#804020FF"}]},
      {"name": "Right", "components": [{"type": "MeshRenderer", "color": "#204080FF", "emission": 0.2}]}]}]})";

class BlowFeedbackTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the log is already captured when the scene
    // loads. The templates carry volumes but no clips; these are handed over before the first
    // frame.
    BlowFeedbackTest() {
        content.AddFile("s.json", kScene);
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
        Find<engine::AudioSource>("Templates/Hit").clip = hit.get();
        Find<engine::AudioSource>("Templates/Break").clip = crack.get();
        world.Frames(1);
    }
    // The path must exist and its object must carry a T: neither pointer is checked, so a mistyped
    // path crashes the test instead of failing an expectation.
    template <class T>
    T& Find(const char* path) {
        return *world.scene.FindObject(path)->GetComponent<T>();
    }
    Obstacle& Wall() { return Find<Obstacle>("Wall"); }
    engine::MeshRenderer& Piece(const char* name) {
        return *world.scene.FindObject(std::string("Wall/") + name)
                    ->GetComponent<engine::MeshRenderer>();
    }
    engine::TextLabel& Pop(int i) {
        return *world.scene.FindObject("Feedback/Pop" + std::to_string(i))
                    ->GetComponent<engine::TextLabel>();
    }
    // The copy the sound manager played last.
    const engine::AudioSource& Played() {
        return *Find<SoundManager>("Sound").Copies().back().Get();
    }
    float Dip() { return -Find<TELO::Visual::Cameras::CameraShake>("Cameras").Offset().y; }

    // The templates hold bare pointers to these clips. Members are destroyed in reverse order, so
    // standing above the world keeps the clips alive until it is gone.
    std::unique_ptr<engine::AudioClip> hit = engine::AudioClip::Tone("Hit", 0.16f);
    std::unique_ptr<engine::AudioClip> crack = engine::AudioClip::Tone("Break", 0.5f);
    testing_support::ContentFixture content;
    testing_support::World world;
    engine::ScopedLogCapture log;  // the wall has no obstacles manager to set it up
    testing_support::HapticsRecord haptics;
};

// Strikes the wall once at each end of the weight scale, damage 1 and 20, and looks at each blow
// twice: right after the event for what happens at once, and a frame later for what is animated.
// Brightness, size and distance are kept per blow and compared at the end.
TEST_F(BlowFeedbackTest, ABlowFlashesTheWallPopsItsDamageStrikesAndPulsesScaledByItsWeight) {
    const Color brown = Piece("Left").color;
    const BlowFeedback& feedback = Find<BlowFeedback>("Feedback");
    EXPECT_FLOAT_EQ(feedback.Heaviness(1), 0.f);
    // 0.537 is ln 5 / ln 20, so the weight grows with the logarithm of the damage; a straight line
    // from 1 to 20 would give 4 / 19, about 0.21.
    EXPECT_NEAR(feedback.Heaviness(5), 0.537f, 1e-3f) << "the axe about half way";
    EXPECT_FLOAT_EQ(feedback.Heaviness(20), 1.f);
    EXPECT_FLOAT_EQ(feedback.Heaviness(60), 1.f);

    struct Blow {
        int damage;
        const char* pop;
        float pitch, volume;  // of the hit clip
        bool kicks;
    };
    // The pop-up text starts with the Unicode minus sign, not a hyphen. The lightest blow plays at
    // 0.8 of the template's volume of 0.7, so 0.56, and the heaviest at all of it.
    const Blow blows[] = {{1, "\u22121", 1.06f, 0.7f * 0.8f, false},
                          {20, "\u221220", 0.8f, 0.7f, true}};
    float flashes[2] = {};
    float pops[2] = {};
    float apart[2] = {};  // how far beside the strike (the middle lane) each pop-up stands
    for (int i = 0; i < 2; ++i) {
        const Blow& b = blows[i];
        SCOPED_TRACE(b.damage);
        Obstacle::WallHit.Raise(Wall(), b.damage);
        EXPECT_EQ(Pop(i).Text(), b.pop) << "the pop-ups are taken in turn";
        EXPECT_FLOAT_EQ(Pop(i).GetColor().a, 1.f);
        apart[i] = std::fabs(Pop(i).GetTransform().Position().x - 2.5f);
        EXPECT_NEAR(Played().pitch, b.pitch, 1e-5f) << "lower the heavier";
        EXPECT_NEAR(Played().volume, b.volume, 1e-5f) << "and louder";
        EXPECT_EQ(haptics.pulses.back(), "Light");
        // Flash, glow, scale and shake are read after a frame has moved them; everything above is
        // expected before any frame runs.
        world.Frames(1);
        flashes[i] = Piece("Left").color.r - brown.r;
        EXPECT_GT(flashes[i], 0.f) << "the wall flashes";
        EXPECT_FLOAT_EQ(Piece("Left").color.a, brown.a);
        EXPECT_GT(Piece("Right").emission, 0.2f) << "and glows";
        pops[i] = Pop(i).GetTransform().LocalScale().x;
        EXPECT_EQ(Dip() > 0.f, b.kicks) << "a heavy tool kicks the camera";
        // A second of rest, so that the second blow is measured from the wall's own colour and a
        // still camera, not on top of the first.
        world.RunFor(1.0);
    }
    EXPECT_GT(flashes[1], flashes[0]) << "a sledgehammer's flash is brighter";
    EXPECT_GT(pops[1], pops[0]) << "and its number larger";
    EXPECT_GT(apart[1], apart[0] + 0.3f) << "standing further out, clear of the head";
    EXPECT_EQ(haptics.pulses.size(), 2u);
}

TEST_F(BlowFeedbackTest, EverythingComesBackAsItWasAlsoWhenBlowsComeQuickly) {
    const Color left = Piece("Left").color;
    const Color right = Piece("Right").color;
    engine::Transform& label = world.scene.FindObject("Wall/Label")->GetTransform();
    const engine::Vec3 labelScale = label.LocalScale();
    const engine::Vec3 labelPlace = label.LocalPosition();
    const engine::Vec3 cameras = world.scene.FindObject("Cameras")->GetTransform().Position();
    // With two pop-ups taken in turn, the third and fourth blows reuse ones shown only 6 frames
    // before.
    for (int i = 0; i < 4; ++i) {
        Obstacle::WallHit.Raise(Wall(), 10);
        world.Frames(3);  // a blow while the last one still flashes
    }
    // Still changed here, so the equal colours further down prove a return and not that nothing
    // happened.
    EXPECT_NE(Piece("Left").color, left);
    EXPECT_GT(label.LocalScale().x, labelScale.x) << "the label punches";
    world.RunFor(BlowFeedback::kPopSeconds + 0.1);
    // Exact equality: a blow that took the half-flashed colour for the wall's own would give back
    // a brighter brown.
    EXPECT_EQ(Piece("Left").color, left) << "the colours it found first";
    EXPECT_EQ(Piece("Right").color, right);
    EXPECT_FLOAT_EQ(Piece("Right").emission, 0.2f);
    EXPECT_EQ(label.LocalScale(), labelScale);
    EXPECT_EQ(label.LocalPosition(), labelPlace);
    const engine::Vec3 after = world.scene.FindObject("Cameras")->GetTransform().Position();
    EXPECT_LT((after - cameras).Length(), 1e-5f) << "the kicks leave no drift";
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(Pop(i).GetColor().a, 0.f) << "the pop-ups faded out";
}

// Sound and pulse are checked before any frame, the camera kick after two. The list must hold
// Heavy alone, so a break may not add a blow's Light pulse.
TEST_F(BlowFeedbackTest, ABreakCracksKicksAndGivesAHeavyPulse) {
    Obstacle::WallBroken.Raise(Wall());
    EXPECT_EQ(Played().clip, crack.get());
    EXPECT_NEAR(Played().pitch, 1.04f, 1e-5f) << "no loadout: the bare hand's break";
    EXPECT_EQ(haptics.pulses, std::vector<std::string>{"Heavy"});
    world.Frames(2);
    EXPECT_GT(Dip(), 0.f);
}

}  // namespace
