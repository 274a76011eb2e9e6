// The mix's rule against clipping: the clips' peak envelopes, the limiter's gain,
// and the software mix that measures it (MixMeter).
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/MixMeter.h"
#include "engine/runtime/Runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::MixLimiter;
using engine::MixMeter;

// 256 samples a block at 2560 Hz: a block is 0.1 s. Block peaks 0.2, 0.9, 0.5 and
// a last short block of 0.3.
std::unique_ptr<AudioClip> Blocks() {
    std::vector<float> samples(3 * 256 + 100, 0.f);
    samples[10] = 0.2f;
    samples[256 + 7] = -0.9f;
    samples[512 + 200] = 0.5f;
    samples[768 + 50] = -0.3f;
    return std::make_unique<AudioClip>(2560, std::move(samples));
}

TEST(MixLimiterTest, AClipKnowsItsPeakBetweenTwoTimesBlockByBlock) {
    const auto clip = Blocks();
    EXPECT_FLOAT_EQ(clip->Peak(), 0.9f);
    struct Case {
        float from, to;
        bool loop;
        float peak;
    };
    const Case cases[] = {
        {0.f, 0.05f, false, 0.2f},    // inside the first block
        {0.f, 0.15f, false, 0.9f},    // into the second
        {0.21f, 0.29f, false, 0.5f},  // inside the third
        {0.25f, 0.5f, false, 0.5f},   // past the end: nothing more
        {0.35f, 0.5f, false, 0.f},    // wholly past the end
        {0.25f, 0.45f, true, 0.9f},   // wraps round to the second block (0.25 ... 0.34, 0 ... 0.11)
        {0.25f, 0.32f, true, 0.5f},   // wraps round into the first only
        {0.1f, 5.f, true, 0.9f},      // a whole loop and more
        {0.2f, 0.1f, false, 0.f},     // backwards: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << (c.loop ? " looping" : ""));
        EXPECT_FLOAT_EQ(clip->PeakBetween(c.from, c.to, c.loop), c.peak);
    }
    // The look-ahead in stretches of 12 ms: the second block's 0.9 comes in the ninth.
    MixLimiter::Ahead a{};
    MixLimiter::AddAhead(a, *clip, 0.f, 1.f, 0.5f, false);
    EXPECT_FLOAT_EQ(a[0], 0.1f) << "the first block, at half volume";
    EXPECT_FLOAT_EQ(a[8], 0.45f);
    EXPECT_FLOAT_EQ(MixLimiter::Loudest(a), 0.45f);
    MixLimiter::Ahead slow{};
    MixLimiter::AddAhead(slow, *clip, 0.f, 0.5f, 1.f, false);
    EXPECT_FLOAT_EQ(MixLimiter::Loudest(slow), 0.2f) << "at half pitch 0.06 s of the clip";
    MixLimiter::Ahead held{};
    MixLimiter::AddAhead(held, *clip, 0.f, 0.f, 1.f, false);
    EXPECT_FLOAT_EQ(MixLimiter::Loudest(held), 0.f) << "held";
    // Two sources whose loud moments do not meet add up stretch by stretch: the
    // first's 0.9 with the second's 0.3, not with its 0.5 a moment earlier.
    MixLimiter::Ahead two{};
    MixLimiter::AddAhead(two, *clip, 0.f, 1.f, 1.f, false);
    MixLimiter::AddAhead(two, *clip, 0.21f, 1.f, 1.f, false);
    EXPECT_FLOAT_EQ(MixLimiter::Loudest(two), 1.2f);
    MixLimiter::Ahead loose{};
    MixLimiter::AddAhead(loose, *clip, 0.f, 1.f, 1.f, false, 0.05f);
    EXPECT_FLOAT_EQ(loose[4], 0.9f) << "known only to 50 ms, the 0.9 counts 50 ms early";
    EXPECT_FLOAT_EQ(loose[3], 0.2f);
}

TEST(MixLimiterTest, TheGainDropsAtOnceAndComesBackWithTheRelease) {
    MixLimiter limiter;
    limiter.Update(0.8f, 0.02f);
    EXPECT_FLOAT_EQ(limiter.Gain(), 1.f) << "a mix under the ceiling is left alone";
    limiter.Hold(1.78f);
    EXPECT_NEAR(limiter.Gain(), MixLimiter::kCeiling / 1.78f, 1e-6f);
    limiter.Hold(1.f);
    EXPECT_NEAR(limiter.Gain(), MixLimiter::kCeiling / 1.78f, 1e-6f) << "Hold never raises it";
    limiter.Update(0.5f, MixLimiter::kRelease);
    const float low = MixLimiter::kCeiling / 1.78f;
    EXPECT_NEAR(limiter.Gain(), low + (1.f - low) * (1.f - std::exp(-1.f)), 1e-5f)
        << "two thirds of the way back after one release time";
    limiter.Update(0.5f, 10.f);
    EXPECT_NEAR(limiter.Gain(), 1.f, 1e-5f);
    limiter.Update(3.f, 0.02f);
    EXPECT_NEAR(limiter.Gain(), MixLimiter::kCeiling / 3.f, 1e-6f) << "a louder stretch ahead";
}

class MixMeterTest : public ::testing::Test {
protected:
    void SetUp() override { engine::AudioBackend::SetCurrent(&meter); }
    void TearDown() override { engine::AudioBackend::SetCurrent(nullptr); }

    AudioSource& Source(AudioClip& clip, float volume, bool loop = false) {
        engine::SceneObject& o = scene.CreateObject("Speaker");
        auto& s = o.AddComponent<AudioSource>();
        s.playOnCreate = false;
        s.clip = &clip;
        s.volume = volume;
        s.loop = loop;
        return s;
    }
    void Run(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) {
            runtime.Frame(kFrame);
            meter.Render(kFrame);
        }
    }

    static constexpr float kFrame = 1.f / 50.f;
    MixMeter meter;
    engine::Scene scene;
    engine::Runtime runtime{scene};
};

TEST_F(MixMeterTest,
       ASoundThatFitsIsMeasuredAsItIsAndSoundsStartingTogetherAreHeldUnderTheCeiling) {
    auto tone = AudioClip::Tone("Tone", 0.5f, 440.f);  // peak 0.5
    AudioSource& a = Source(*tone, 0.8f);
    a.Play();
    Run(0.6f);
    EXPECT_NEAR(meter.Peak(), 0.4f, 0.005f) << "0.5 at volume 0.8, untouched";
    EXPECT_FLOAT_EQ(meter.Gain(), 1.f);
    EXPECT_EQ(meter.Voices(), 0) << "the voice ended with its clip";
    EXPECT_NEAR(meter.Seconds(), 0.6, 1e-6);

    meter.ResetPeak();
    std::vector<AudioSource*> together;
    for (int i = 0; i < 4; ++i) {
        together.push_back(&Source(*tone, 1.f));
        together.back()->Play();  // four in phase: 2.0 unlimited
    }
    Run(0.3f);
    EXPECT_LE(meter.Peak(), MixLimiter::kCeiling + 1e-4f);
    EXPECT_GT(meter.Peak(), MixLimiter::kCeiling - 0.01f) << "held at the ceiling, not below it";
    EXPECT_NEAR(meter.Gain(), MixLimiter::kCeiling / 2.f, 1e-4f);
    EXPECT_LT(meter.PeakDecibels(), 0.f);
    Run(2.5f);
    EXPECT_NEAR(meter.Gain(), 1.f, 1e-3f) << "back up once they ended";
}

TEST_F(MixMeterTest, ALoopKeepsSoundingARestartBeginsAgainAndAStopSilences) {
    auto tone = AudioClip::Tone("Crackle", 0.2f, 300.f);
    AudioSource& loop = Source(*tone, 0.5f, true);
    loop.Play();
    Run(1.f);
    EXPECT_EQ(meter.Voices(), 1);
    loop.Play();
    EXPECT_EQ(meter.Voices(), 1) << "a restart takes the same voice";
    loop.Stop();
    EXPECT_EQ(meter.Voices(), 0);
    meter.ResetPeak();
    Run(0.2f);
    EXPECT_EQ(meter.Peak(), 0.f);
    EXPECT_FLOAT_EQ(MixMeter::Decibels(0.f), -120.f);
    EXPECT_NEAR(MixMeter::Decibels(0.5f), -6.0206f, 1e-3f);
}

TEST(MixMeterEdgeTest, AClipIsReadToItsLastSampleAndNoFurther) {
    // One sample at 3 Hz: its length as a float (0.33333334 s) lies past the sample's
    // end, where the meter must stop reading.
    engine::MixMeter meter(3);
    engine::AudioBackend::SetCurrent(&meter);
    engine::Scene scene;
    engine::Runtime runtime{scene};
    AudioClip clip(3, {0.5f});
    auto& s = scene.CreateObject("Speaker").AddComponent<AudioSource>();
    s.playOnCreate = false;
    s.clip = &clip;
    s.Play();
    meter.Render(1.f);
    EXPECT_FLOAT_EQ(meter.Peak(), 0.5f);
    EXPECT_EQ(meter.Voices(), 0);
    engine::AudioBackend::SetCurrent(nullptr);
}

}  // namespace
