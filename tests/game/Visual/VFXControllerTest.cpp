// The effect pool on a small fixture: instances found at start, reused when idle
// and made when not, parked after their duration, recoloured on the walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "game/GameFlow/LevelController.h"
#include "game/Visual/VFX.h"
#include "game/Visual/VFXController.h"
#include "tests/support/ContentFixture.h"

namespace {

using TELO::Visual::VFX;
using TELO::Visual::VFXController;
using TELO::Visual::VFXTypes;

// An effect template of KIND, placed, turned and scaled: a burst emitter in PS
// and in `paintable`.
std::string Effect(const char* name, const char* kind, float duration) {
    // The name serves both as the object's name and as the head of the emitter paths; the copy
    // renamed Ready still reaches its Burst by them. The emitter doesn't play on creation, so one
    // found playing was started by showing the effect.
    return std::string(R"({"type": "Template", "object": {"name": ")") + name +
           R"(", "position": [1, 2, 3], "rotation": [0, 30, 0], "scale": [2, 2, 2],
           "components": [{"type": "VFX", "vfxType": ")" +
           kind + R"(", "duration": )" + std::to_string(duration) + R"(, "PS": [")" + name +
           R"(/Burst"], "paintable": [")" + name + R"(/Burst"]}],
        "children": [{"name": "Burst", "components": [
          {"type": "ParticleEffect", "playOnCreate": false, "looping": false}]}]}})";
}

// The holder stands at y 50, which tells local places from world ones. The button is the scene's
// single call for an effect, and the storage test counts it.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "Effects", "components": [{"type": "VFXController", "VFXPullHolder": "Effects/Holder",
      "VFXs": ["fx/Sparks.json", "fx/Coins.json"],
      "DefaultGradient": {"colorKeys": [{"color": "#FF0000FF", "time": 0}]}}],
     "children": [{"name": "Holder", "position": [0, 50, 0], "children": [
       {"template": "fx/Sparks.json", "name": "Ready"},
       {"template": "fx/Sparks.json", "name": "Sleeping", "active": false}]}]},
    {"name": "Spot", "position": [4, 1, 20]},
    {"name": "Button", "components": [{"type": "Button", "onClick": [
      {"service": "VFXController", "operation": "SetVFX.spray", "argument": "Spot"}]}]}]})";

class VFXControllerTest : public ::testing::Test {
protected:
    // The template files are added first, because the scene names them and they must be there when
    // it loads.
    VFXControllerTest() {
        content.AddFile("fx/Sparks.json", Effect("Sparks", "spray", 0.5f));
        content.AddFile("fx/Coins.json", Effect("Coins", "coinShower", 1.f));
        content.AddFile("s.json", kScene);
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
        world.Frames(1);  // the controller's start
    }
    VFXController& controller() {
        return *world.scene.FindObject("Effects")->GetComponent<VFXController>();
    }
    // Index 0 is Ready, pooled at start; made instances follow in the order they are made.
    VFX& Instance(std::size_t i) { return *controller().Instances().at(i).Get(); }
    static engine::ParticleEffect& Burst(VFX& vfx) {
        return *vfx.Owner().FindChild("Burst")->GetComponent<engine::ParticleEffect>();
    }
    // A single key gives the same colour at every time, so the tests may evaluate it anywhere.
    static engine::Gradient Constant(engine::Color c) {
        engine::Gradient g;
        g.colorKeys.push_back({c, 0.f});
        return g;
    }

    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(VFXControllerTest, ActiveInstancesUnderTheHolderArePooledAtStartAndSwitchedOff) {
    ASSERT_EQ(controller().Instances().size(), 1u) << "the inactive one is not taken in";
    VFX& ready = Instance(0);
    EXPECT_EQ(&ready.Owner(), world.scene.FindObject("Effects/Holder/Ready"));
    EXPECT_FALSE(ready.Owner().ActiveSelf());
    EXPECT_EQ(controller().CurrentGradient().colorKeys.size(), 1u) << "the default gradient";
}

// An instance counts as in use from the moment it is shown, so the second call in the same frame
// can't take Ready again and has to make one.
TEST_F(VFXControllerTest, TwoCallsInAFrameShowTheIdleInstanceAndAMadeOneThenBothPark) {
    controller().SetVFX({1, 2, 3}, VFXTypes::spray);
    controller().SetVFX({4, 5, 6}, VFXTypes::spray);
    ASSERT_EQ(controller().Instances().size(), 2u);
    VFX& ready = Instance(0);
    VFX& made = Instance(1);
    EXPECT_EQ(made.Owner().Parent(), world.scene.FindObject("Effects/Holder"));
    for (VFX* vfx : {&ready, &made}) {
        EXPECT_TRUE(vfx->Owner().ActiveSelf());
        EXPECT_TRUE(vfx->inUse);
        EXPECT_TRUE(Burst(*vfx).IsPlaying());
    }
    // World places: neither the holder's height of 50 nor the template's own place is added.
    EXPECT_EQ(ready.GetTransform().Position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(made.GetTransform().Position(), (engine::Vec3{4, 5, 6}));

    // 0.45 and then 0.55 seconds in all, on either side of the duration of 0.5.
    world.RunFor(0.45);
    EXPECT_TRUE(ready.inUse) << "shown for its whole duration";
    world.RunFor(0.1);
    for (VFX* vfx : {&ready, &made}) {
        EXPECT_FALSE(vfx->Owner().ActiveSelf());
        EXPECT_FALSE(vfx->inUse);
        EXPECT_EQ(vfx->GetTransform().Position(), VFXController::kParked);
    }
    EXPECT_EQ(VFXController::kParked, (engine::Vec3{0, 0, 10}));
    // Both are idle again, so the first in pool order is taken and the pool stays at two.
    controller().SetVFX({7, 8, 9}, VFXTypes::spray);
    EXPECT_TRUE(ready.inUse) << "the first idle one of the kind is chosen again";
    EXPECT_FALSE(made.inUse);
    EXPECT_EQ(controller().Instances().size(), 2u);
}

// A made instance is a copy of its template under the holder that keeps the
// template's local place, turn and scale relative to the holder (the holder's own
// place comes on top), and waits inactive.
TEST_F(VFXControllerTest, AMadeInstanceKeepsItsTemplatesLocalPlaceUnderTheHolder) {
    VFX* made = controller().createVFXPool(VFXTypes::coinShower);
    ASSERT_NE(made, nullptr);
    // Local values are compared, as the world position has the holder's 50 on top: y 52 instead of
    // 2.
    const engine::Transform& t = made->GetTransform();
    EXPECT_EQ(made->Owner().Parent(), world.scene.FindObject("Effects/Holder"));
    EXPECT_EQ(t.LocalPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(t.LocalScale(), (engine::Vec3{2, 2, 2}));
    const engine::Vec3 turn = t.LocalEulerAngles();
    EXPECT_NEAR(turn.x, 0.f, 1e-3f);
    EXPECT_NEAR(turn.y, 30.f, 1e-3f);
    EXPECT_NEAR(turn.z, 0.f, 1e-3f);
    EXPECT_FALSE(made->Owner().ActiveSelf());
    EXPECT_EQ(&Instance(1), made) << "taken into the pool";
}

// The search for an idle instance of a kind goes through the pool in order and gives the current
// gradient to each one it passes, until it finds one. Instances are painted green by hand here:
// blue afterwards means the walk reached them, green that it stopped before.
TEST_F(VFXControllerTest, TheWalkRecoloursEveryInstanceItPassesWhateverItsKindOrUse) {
    controller().SetVFX({0, 0, 0}, VFXTypes::spray);       // Ready, in use
    controller().SetVFX({0, 0, 0}, VFXTypes::coinShower);  // Coins made, in use
    VFX& ready = Instance(0);
    VFX& coins = Instance(1);
    // SetColor repaints shown instances itself, so the green has to be put on after it; otherwise
    // the blue below would prove nothing about the walk.
    controller().SetColor(Constant({0, 0, 1, 1}));
    ready.SetGradient(Constant({0, 1, 0, 1}));
    coins.SetGradient(Constant({0, 1, 0, 1}));

    // Ready is in use and Coins is of the other kind, so neither ends the walk.
    controller().SetVFX({0, 0, 0}, VFXTypes::spray);  // walks Ready and Coins, makes a third
    ASSERT_EQ(controller().Instances().size(), 3u);
    for (VFX* vfx : {&ready, &coins, &Instance(2)}) {
        EXPECT_EQ(Burst(*vfx).StartColor().Evaluate(0.5f), (engine::Color{0, 0, 1, 1}));
        EXPECT_EQ(Burst(*vfx).ColorMode(), engine::StartColorMode::RandomColor);
    }
    // Past both durations, 0.5 and 1, so that Ready is idle again.
    world.RunFor(1.1);
    coins.SetGradient(Constant({0, 1, 0, 1}));
    controller().SetVFX({0, 0, 0}, VFXTypes::spray);  // Ready is idle and first: the walk stops
    EXPECT_EQ(Burst(coins).StartColor().Evaluate(0.f), (engine::Color{0, 1, 0, 1}));
}

TEST_F(VFXControllerTest, AConstantColourIsAGradientAtFullAlpha) {
    controller().SetVFX({0, 0, 0}, VFXTypes::spray);
    // Given with an alpha of 0.2 to show that it isn't taken over: the key holds 1.
    controller().SetColor(engine::Color{0.25f, 0.5f, 0.75f, 0.2f});
    const engine::Gradient& g = controller().CurrentGradient();
    ASSERT_EQ(g.colorKeys.size(), 1u);
    ASSERT_EQ(g.alphaKeys.size(), 1u);
    EXPECT_EQ(g.alphaKeys[0].alpha, 1.f);
    // The instance shown earlier has the new colour at once, without another SetVFX.
    EXPECT_EQ(Burst(Instance(0)).StartColor().Evaluate(0.7f),
              (engine::Color{0.25f, 0.5f, 0.75f, 1.f}));
}

TEST_F(VFXControllerTest, AKindWithoutATemplateIsAnErrorNamingTheKind) {
    // Neither kind has an entry in the controller's VFXs. Each gets its own log capture, so its
    // one line is compared alone.
    for (const auto& [kind, name] :
         {std::pair{VFXTypes::hair, "hair"}, std::pair{VFXTypes::flyingCoins, "flyingCoins"}}) {
        engine::ScopedLogCapture log;
        controller().SetVFX({0, 0, 0}, kind);
        EXPECT_EQ(log.sink.Lines(),
                  std::vector<std::string>{
                      std::string("[error] VFX Controller doesn`t hold prefab of type: ") + name +
                      " (context: Effects)"});
        EXPECT_EQ(controller().Instances().size(), 1u);
    }
    EXPECT_EQ(ToName(VFXTypes::coinShower), "coinShower");
}

TEST_F(VFXControllerTest, ContentShowsAKindAtAnObjectsPlace) {
    // The operation names the kind after the dot, and the argument names the object whose place is
    // used: spray at Spot.
    world.scene.FindObject("Button")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(Instance(0).inUse);
    EXPECT_EQ(Instance(0).GetTransform().Position(), (engine::Vec3{4, 1, 20}));
}

// Storage for instances is set aside at start and as levels are built: one per
// call that shows the kind (the scene's and the level's), one at least, less the
// instances pooled, made and set aside before.
TEST_F(VFXControllerTest, EachBuiltLevelSetsStorageAsideForTheInstancesItsCallsCanKeepInUse) {
    // Reserved copies are counted per template object, so the loader has to return the very object
    // the controller copies from.
    const engine::SceneObject& sparks =
        *content.Loader().LoadTemplate("fx/Sparks.json", content.errors);
    const engine::SceneObject& coins =
        *content.Loader().LoadTemplate("fx/Coins.json", content.errors);
    EXPECT_EQ(world.scene.ReservedCopies(sparks), 0u) << "the scene's one call: the pooled one";
    EXPECT_EQ(world.scene.ReservedCopies(coins), 1u) << "none calls it: one";
    // This level calls for spray twice and once for hair, which has no template.
    content.AddFile("Level.json", R"({"type": "Template", "object": {"name": "Level",
        "components": [{"type": "Button", "onClick": [
          {"service": "VFXController", "operation": "SetVFX.spray", "argument": "Level"},
          {"service": "VFXController", "operation": "SetVFX.spray", "argument": "Level"},
          {"service": "VFXController", "operation": "SetVFX.hair", "argument": "Level"}]}]}})");
    engine::SceneObject* level = content.Loader().LoadTemplate("Level.json", content.errors);
    ASSERT_NE(level, nullptr);
    LevelController::LevelBuilt.Raise(world.scene.Instantiate(*level));
    // The scene's call and the level's two make 3; less the pooled Ready, that leaves 2.
    EXPECT_EQ(world.scene.ReservedCopies(sparks), 2u) << "three calls, one instance pooled";
    EXPECT_EQ(world.scene.ReservedCopies(coins), 1u);
    // A second identical level needs 3 again, not 5: less 1 pooled and 2 set aside, nothing is
    // added. The calls of levels built earlier aren't summed.
    LevelController::LevelBuilt.Raise(world.scene.Instantiate(*level));
    EXPECT_EQ(world.scene.ReservedCopies(sparks), 2u) << "as many as the last time: no more";
}

}  // namespace
