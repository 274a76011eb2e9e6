/*
 * Drives particle effects through whole scene frames and compares their play state and live
 * particles with values worked out by hand. A test builds an effect with a helper that keeps it
 * silent, sets its fields, calls Play and steps the fixture's world, which advances the effect.
 * Without simulation just the play state and play time move; tests that look at particles turn
 * simulation on first, through a switch on the class rather than on one effect. Where the moment
 * of birth matters, a frame of a microsecond fires the burst at time 0 and leaves the new
 * particles practically where they were born.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleEffect.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::ParticleEffect;

class ParticleEffectTest : public ::testing::Test {
protected:
    // An effect that does not play by itself, emitting only what a test asks for.
    ParticleEffect& MakeEffect(const char* name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = world.scene.CreateObject(name, parent);
        // The object must be inactive while the component is added: an effect plays on creation by
        // default, so on an active object it could start before playOnCreate is cleared below.
        object.SetActive(false);
        auto& e = object.AddComponent<ParticleEffect>();
        e.playOnCreate = false;
        e.looping = false;
        e.duration = 1.f;
        e.rateOverTime = 0.f;
        // Activation comes last, so the effect is enabled with the settings above already in place
        // and stays stopped until a test calls Play.
        object.SetActive(true);
        return e;
    }

    testing_support::World world;
};

TEST_F(ParticleEffectTest, PlaysForItsDurationWithoutParticlesWhenSimulationIsOff) {
    ParticleEffect& e = MakeEffect("Effect");
    e.rateOverTime = 100.f;
    EXPECT_FALSE(e.IsPlaying());
    e.Play();
    EXPECT_TRUE(e.IsPlaying());
    // 30 frames of 0.02 s make 0.6 s, still inside the duration of 1 s.
    world.Frames(30, 0.02f);
    EXPECT_NEAR(e.PlayTime(), 0.6f, 1e-4f);
    e.Play();
    EXPECT_NEAR(e.PlayTime(), 0.6f, 1e-4f) << "playing again while it plays changes nothing";
    EXPECT_TRUE(e.Particles().empty()) << "headless keeps the state only";
    // 0.6 + 21 x 0.02 = 1.02 s, one frame more than the duration needs, so rounding in the summed
    // time cannot leave the effect just short of its end.
    world.Frames(21, 0.02f);
    EXPECT_FALSE(e.IsPlaying()) << "a non-looping effect ends with its duration";
    e.Play();
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_FLOAT_EQ(e.PlayTime(), 0.f) << "a finished effect plays again from the start";
}

TEST_F(ParticleEffectTest, LoopingEffectsWrapUntilStoppedOrDeactivated) {
    ParticleEffect& e = MakeEffect("Effect");
    e.looping = true;
    e.Play();
    // 25 x 0.1 = 2.5 s wraps twice around the duration of 1 s and leaves a play time of 0.5.
    world.Frames(25, 0.1f);
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_NEAR(e.PlayTime(), 0.5f, 1e-3f);
    e.Stop();
    EXPECT_FALSE(e.IsPlaying());
    e.Play();
    e.Owner().SetActive(false);
    EXPECT_FALSE(e.IsPlaying()) << "deactivating an effect stops it";
}

TEST_F(ParticleEffectTest, PlayAndStopReachTheEffectsOnDescendantsWhenAsked) {
    ParticleEffect& root = MakeEffect("Root");
    ParticleEffect& child = MakeEffect("Child", &root.Owner());
    // An object without an effect between two that have one: the search has to pass through it to
    // reach the grandchild.
    engine::SceneObject& plain = world.scene.CreateObject("Plain", &child.Owner());
    ParticleEffect& grandchild = MakeEffect("Grandchild", &plain);
    ParticleEffect& outside = MakeEffect("Outside");

    root.Play(false);
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    // The root is already playing here, so its own state does not change, yet the call must still
    // be handed on to its descendants.
    root.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying()) << "children are searched at every depth";
    EXPECT_FALSE(outside.IsPlaying());

    child.Stop(false);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying());
    // The child was stopped on its own above; the grandchild is still reached beneath it.
    root.Stop();
    EXPECT_FALSE(root.IsPlaying());
    EXPECT_FALSE(grandchild.IsPlaying());
}

TEST_F(ParticleEffectTest, PlayOnCreateStartsTheEffectWhenItIsEnabled) {
    engine::SceneObject& holder = world.scene.CreateObject("Holder");
    holder.SetActive(false);
    // Created without MakeEffect to keep the default playOnCreate. The inactive parent holds the
    // effect back, and activating that parent, not the effect's own object, is what starts it.
    auto& e = world.scene.CreateObject("Effect", &holder).AddComponent<ParticleEffect>();
    EXPECT_FALSE(e.IsPlaying());
    holder.SetActive(true);
    EXPECT_TRUE(e.IsPlaying());
}

TEST_F(ParticleEffectTest, SimulatedParticlesFollowRateBurstsLifetimeGravityAndTheCap) {
    ParticleEffect::SetSimulationEnabled(true);
    world.scene.Settings().gravity = {0.f, -10.f, 0.f};
    ParticleEffect& e = MakeEffect("Effect");
    e.GetTransform().SetPosition({1.f, 2.f, 3.f});
    e.shape = engine::EmissionShape::Point;
    e.bursts = {{0.f, 5}, {0.5f, 3}};
    e.startLifetime = 0.75f;
    e.startSpeed = 2.f;
    e.startSize = 0.25f;
    e.gravityModifier = 0.5f;
    e.rateOverTime = 8.f;  // one a frame at 1/8 s frames
    e.Play();

    const float dt = 0.125f;
    // A particle is neither moved nor accelerated in the frame that emits it, which is why
    // position and velocity can be compared exactly: 5 from the burst + 1 from the rate = 6.
    world.Frames(1, dt);  // [0, 0.125): the first burst and one from the rate
    ASSERT_EQ(e.Particles().size(), 6u);
    for (const engine::Particle& p : e.Particles()) {
        EXPECT_EQ(p.position, (engine::Vec3{1.f, 2.f, 3.f})) << "emitted from the point";
        EXPECT_EQ(p.velocity, (engine::Vec3{0.f, 0.f, 2.f})) << "along the forward axis";
        EXPECT_FLOAT_EQ(p.size, 0.25f);
    }
    // Velocity is updated before position: -10 x 0.5 x 0.125 = -0.625, and the particle then falls
    // 0.625 x 0.125 with that new speed. Moving it first would leave y at 2.
    world.Frames(1, dt);
    const engine::Particle& moved = e.Particles().front();
    EXPECT_FLOAT_EQ(moved.velocity.y, -0.625f) << "half the scene's gravity for 1/8 s";
    EXPECT_FLOAT_EQ(moved.position.z, 3.25f);
    EXPECT_FLOAT_EQ(moved.position.y, 2.f - 0.625f * dt);

    world.Frames(3, dt);  // to 0.625 s: four more from the rate and the second burst of 3
    EXPECT_EQ(e.Particles().size(), 13u);
    // Emitted at age 0 in frame 1, the first six are 6 x 0.125 = 0.75 s old at the end of frame 7
    // and go on reaching their lifetime exactly. Eighths are exact in binary, so the comparison
    // does not hang on rounding. 7 from the rate + 8 from the bursts = 15 emitted by then.
    world.Frames(2, dt);  // to 0.875 s: the first six reach their 0.75 s lifetime
    EXPECT_EQ(e.Particles().size(), 15u - 6u);

    e.Stop();
    // The youngest particles were born in the last frame before the stop, so they need the full 6
    // x 0.125 = 0.75 s to die.
    world.Frames(6, dt);
    EXPECT_TRUE(e.Particles().empty()) << "a stopped effect's particles live out their lifetime";

    e.maxParticles = 4;
    // Playing after a stop starts again at time 0, so the first burst and the rate ask for 6
    // particles and the cap cuts them to 4.
    e.Play();
    world.Frames(1, dt);
    EXPECT_EQ(e.Particles().size(), 4u) << "no more than maxParticles live at once";

    ParticleEffect::SetSimulationEnabled(false);
    world.Frames(1, dt);
    EXPECT_TRUE(e.Particles().empty()) << "turning simulation off drops the particles";
}

TEST_F(ParticleEffectTest, StartColourComesAlongTheGradientOrAtRandomFromIt) {
    ParticleEffect::SetSimulationEnabled(true);
    engine::Gradient redToBlue;
    redToBlue.colorKeys = {{{1, 0, 0, 1}, 0.f}, {{0, 0, 1, 1}, 1.f}};
    redToBlue.alphaKeys = {{1.f, 0.f}, {0.5f, 1.f}};

    ParticleEffect& single = MakeEffect("Single");
    single.bursts = {{0.f, 4}, {0.5f, 4}};
    single.SetStartColor(redToBlue, engine::StartColorMode::Gradient);
    single.Play();
    world.Frames(1, 0.1f);
    for (const engine::Particle& p : single.Particles())
        EXPECT_EQ(p.color, (engine::Color{1, 0, 0, 1})) << "the gradient at the effect's time 0";
    // Runs to 0.6 s, past the burst at 0.5. The colour is taken at the burst's own time, not at
    // the edge of the frame: halfway gives red 0.5, blue 0.5 and alpha 0.75.
    world.Frames(5, 0.1f);
    ASSERT_EQ(single.Particles().size(), 8u);
    int atHalf = 0;
    for (const engine::Particle& p : single.Particles()) {
        if (p.color == engine::Color{0.5f, 0, 0.5f, 0.75f})
            ++atHalf;
    }
    EXPECT_EQ(atHalf, 4) << "the second burst takes the gradient at time 0.5";

    ParticleEffect& random = MakeEffect("Random");
    random.bursts = {{0.f, 200}};
    random.SetStartColor(redToBlue, engine::StartColorMode::RandomColor);
    EXPECT_EQ(random.ColorMode(), engine::StartColorMode::RandomColor);
    random.Play();
    world.Frames(1, 0.1f);
    ASSERT_EQ(random.Particles().size(), 200u);
    float lowest = 1.f;
    float highest = 0.f;
    // On this gradient blue equals the point drawn, red is 1 minus it and alpha 1 minus half of
    // it: a draw at 0.4 gives (0.6, 0, 0.4, 0.8). Blue alone therefore shows how far the draws
    // spread.
    for (const engine::Particle& p : random.Particles()) {
        EXPECT_NEAR(p.color.r + p.color.b, 1.f, 1e-5f) << "a colour of the gradient";
        EXPECT_NEAR(p.color.a, 1.f - 0.5f * p.color.b, 1e-5f) << "with its alpha at that point";
        lowest = std::min(lowest, p.color.b);
        highest = std::max(highest, p.color.b);
    }
    EXPECT_LT(lowest, 0.05f) << "random points spread over the whole gradient";
    EXPECT_GT(highest, 0.95f);
}

TEST_F(ParticleEffectTest, ShapesEmitFromTheirVolumesInTheEmittersFrame) {
    ParticleEffect::SetSimulationEnabled(true);
    struct Case {
        engine::EmissionShape shape;
        float maxDistance;  // from the emitter's origin
        bool forwardOnly;   // every particle moves towards +z of the emitter
    };
    // A box takes no notice of the radius of 2: it is a unit cube, whose corners lie half its
    // diagonal, 0.5 x sqrt 3 = 0.866, from the centre.
    const Case cases[] = {
        {engine::EmissionShape::Sphere, 2.f, false},
        {engine::EmissionShape::Hemisphere, 2.f, true},
        {engine::EmissionShape::Cone, 2.f, true},
        {engine::EmissionShape::Box, 0.5f * 1.7321f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToName(c.shape));
        ParticleEffect& e = MakeEffect("Shape");
        // The turn tells the emitter's frame from the world's: a shape that ignored it would send
        // particles along world z and fail the checks on x below.
        e.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // forward is world +x
        e.shape = c.shape;
        e.radius = 2.f;
        e.bursts = {{0.f, 100}};
        e.startSpeed = 1.f;
        e.gravityModifier = 0.f;
        e.Play();
        world.Frames(1, 1e-6f);
        ASSERT_EQ(e.Particles().size(), 100u);
        bool anyBackward = false;
        for (const engine::Particle& p : e.Particles()) {
            EXPECT_LE(p.position.Length(), c.maxDistance + 1e-3f);
            EXPECT_NEAR(p.velocity.Length(), 1.f, 1e-4f);
            anyBackward = anyBackward || p.velocity.x < -1e-4f;
            if (c.forwardOnly) {
                EXPECT_GE(p.velocity.x, -1e-4f);
            }
        }
        if (!c.forwardOnly) {
            EXPECT_TRUE(anyBackward) << "a sphere emits every way";
        }
        // Destruction takes effect at the flush, so the next shape begins without this emitter in
        // the scene.
        world.scene.Destroy(e.Owner());
        world.scene.FlushDestroyed();
    }
}

TEST_F(ParticleEffectTest, StartValuesVaryDownwardAndSizeAndColourChangeOverLife) {
    ParticleEffect::SetSimulationEnabled(true);
    ParticleEffect& e = MakeEffect("Flames");
    e.shape = engine::EmissionShape::Point;
    e.bursts = {{0.f, 300}};
    // The cap has to admit the whole burst, or the count below would fall short of 300.
    e.maxParticles = 300;
    e.startLifetime = 2.f;
    e.startSpeed = 4.f;
    e.startSize = 1.f;
    e.startLifetimeRandom = 0.5f;
    e.startSpeedRandom = 0.25f;
    e.startSizeRandom = 1.f;
    e.endSize = 0.25f;
    e.colorOverLifetime.colorKeys = {{{1, 1, 1, 1}, 0.f}, {{1, 0.5f, 0, 1}, 1.f}};
    e.colorOverLifetime.alphaKeys = {{1.f, 0.f}, {0.f, 1.f}};
    e.SetStartColor({{{{0.5f, 1, 1, 1}, 0.f}}, {}}, engine::StartColorMode::Gradient);
    e.Play();
    world.Frames(1, 1e-6f);
    ASSERT_EQ(e.Particles().size(), 300u);
    // The lows start above and the highs at the bottom of the possible ranges, so the first
    // particle replaces them. The random share is taken off the start value: lifetimes run from 2
    // x (1 - 0.5) = 1 to 2, speeds from 4 x (1 - 0.25) = 3 to 4, sizes from 0 to 1.
    float lifeLow = 9.f, lifeHigh = 0.f, sizeLow = 9.f, sizeHigh = 0.f;
    for (const engine::Particle& p : e.Particles()) {
        EXPECT_GE(p.lifetime, 1.f - 1e-5f) << "at most half the lifetime taken off";
        EXPECT_LE(p.lifetime, 2.f);
        const float speed = p.velocity.Length();
        EXPECT_GE(speed, 3.f - 1e-4f);
        EXPECT_LE(speed, 4.f + 1e-4f);
        lifeLow = std::min(lifeLow, p.lifetime);
        lifeHigh = std::max(lifeHigh, p.lifetime);
        sizeLow = std::min(sizeLow, p.size);
        sizeHigh = std::max(sizeHigh, p.size);
    }
    EXPECT_LT(lifeLow, 1.1f);
    EXPECT_GT(lifeHigh, 1.9f);
    EXPECT_LT(sizeLow, 0.05f) << "a share of 1 reaches down to nothing";
    EXPECT_GT(sizeHigh, 0.95f);

    // A particle made by hand: size and colour over life follow from its own fields and the
    // effect's settings, so it need not belong to the effect.
    engine::Particle p;
    p.size = 2.f;
    p.lifetime = 2.f;
    p.color = {0.5f, 1.f, 1.f, 1.f};
    struct Case {
        float age;
        float size;
        engine::Color color;
    };
    // Life is age / lifetime, held at 1 past the end, so age 5 equals age 2. At age 1 of 2 the
    // size is 2 x (1 + 0.25) / 2 = 1.25, and the colour is (0.5, 1, 1, 1) x (1, 0.75, 0.5, 0.5).
    for (const Case c :
         {Case{0.f, 2.f, {0.5f, 1.f, 1.f, 1.f}}, Case{1.f, 1.25f, {0.5f, 0.75f, 0.5f, 0.5f}},
          Case{2.f, 0.5f, {0.5f, 0.5f, 0.f, 0.f}}, Case{5.f, 0.5f, {0.5f, 0.5f, 0.f, 0.f}}}) {
        SCOPED_TRACE(c.age);
        p.age = c.age;
        EXPECT_FLOAT_EQ(e.SizeAt(p), c.size) << "linear from the start size to endSize times it";
        EXPECT_EQ(e.ColorAt(p), c.color) << "the start colour times the gradient at its life";
    }
    // The particle still has age 5 from the last case, so this also shows that the default end
    // size keeps the start size to the end of life.
    ParticleEffect& plain = MakeEffect("Plain");
    EXPECT_EQ(plain.ColorAt(p), p.color) << "no gradient over life changes nothing";
    EXPECT_FLOAT_EQ(plain.SizeAt(p), 2.f);
}

TEST_F(ParticleEffectTest, EmittersUnderAScaledObjectShrinkAndFollowingParticlesMoveAlong) {
    ParticleEffect::SetSimulationEnabled(true);
    engine::SceneObject& fire = world.scene.CreateObject("Fire");
    fire.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    struct Case {
        bool scaleWithTransform;
        float follow;
        float size;   // of a new particle
        float speed;  // of a new particle
        float z;      // of a live particle after the fire moved 2 along z, at speed 0
    };
    // Scaling and following are separate: the emitter's scale of 0.5 halves size and speed when
    // asked for, while a follow share of 0.5 carries a particle 2 x 0.5 = 1 along, and a full
    // share the whole 2 units, not shrunk by the scale.
    for (const Case c : {Case{false, 0.f, 1.f, 4.f, 0.f}, Case{true, 0.f, 0.5f, 2.f, 0.f},
                         Case{true, 1.f, 0.5f, 2.f, 2.f}, Case{false, 0.5f, 1.f, 4.f, 1.f}}) {
        SCOPED_TRACE(testing::Message() << c.scaleWithTransform << " " << c.follow);
        // The previous case left the fire at z = 2; it has to be back at the origin before the new
        // emitter plays.
        fire.GetTransform().SetPosition({});
        ParticleEffect& e = MakeEffect("Flame", &fire);
        e.shape = engine::EmissionShape::Point;
        e.startSize = 1.f;
        e.startSpeed = 4.f;
        e.startLifetime = 10.f;
        e.scaleWithTransform = c.scaleWithTransform;
        e.followEmitter = c.follow;
        e.bursts = {{0.f, 1}};
        e.Play();
        world.Frames(1, 1e-6f);
        ASSERT_EQ(e.Particles().size(), 1u);
        EXPECT_FLOAT_EQ(e.Particles()[0].size, c.size);
        EXPECT_FLOAT_EQ(e.Particles()[0].velocity.Length(), c.speed);
        e.startSpeed = 0.f;
        e.bursts = {{0.f, 1}};
        // Play alone would change nothing while the effect runs. Stopping first sends it back to
        // time 0 so the burst fires again, and the first particle lives on through its 10 s.
        e.Stop();
        e.Play();
        world.Frames(1, 1e-6f);  // the second particle stands still
        fire.GetTransform().SetPosition({0.f, 0.f, 2.f});
        world.Frames(1, 1e-6f);
        ASSERT_EQ(e.Particles().size(), 2u);
        // Index 1 is the newer particle; with no speed of its own, its z comes from following the
        // emitter alone.
        EXPECT_NEAR(e.Particles()[1].position.z, c.z, 1e-4f);
        world.scene.Destroy(e.Owner());
        world.scene.FlushDestroyed();
    }
}

}  // namespace
