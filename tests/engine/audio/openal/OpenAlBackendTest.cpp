// The OpenAL output rendered through OpenAL Soft's loopback device: no sound
// card and no clock, the test pulls the mixed samples itself.
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::OpenAlBackend;

// The device, the clips and the measuring helpers share this rate, so a sample index divided by it
// is a time in seconds.
constexpr int kRate = 22050;
constexpr float kFrame = 1.f / 50.f;  // 441 samples

// Puts a backend on a loopback device and makes it current for a scene and its runtime. Run()
// steps frames and appends their samples to mixed, which SoundingSeconds() and Frequency() then
// measure as a whole, so a test clears mixed before it measures something new.
class OpenAlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
        ASSERT_NE(device, nullptr) << "OpenAL Soft's loopback device";
        // Pairs of a key and its value, ended by a 0. Mono float output makes one rendered sample
        // one float, which is what Run() sizes its buffer for.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     0};
        std::string error;
        backend = OpenAlBackend::OnDevice(device, attributes, error);
        ASSERT_NE(backend, nullptr) << error;
        loopback = device;
        engine::AudioBackend::SetCurrent(backend.get());
    }
    void TearDown() override {
        // The runtime refers to the scene, so it goes first. Both go while the backend is still
        // current, and the backend is unset before it is destroyed so that no pointer to it is
        // left behind.
        runtime.reset();
        scene.reset();
        engine::AudioBackend::SetCurrent(nullptr);
        backend.reset();
    }

    // A source as content makes it: fields set before its hooks run (Wake).
    AudioSource& Source(AudioClip& clip, float pitch, bool loop, bool playOnCreate = false) {
        engine::SceneObject& o = scene->CreateObject("Speaker");
        auto made = std::make_unique<AudioSource>();
        AudioSource& s = *made;
        s.clip = &clip;
        s.pitch = pitch;
        s.loop = loop;
        s.playOnCreate = playOnCreate;
        // Only ownership moves here: the component stays at its address, so the reference s taken
        // above remains valid.
        scene->AttachDormant(o, std::move(made));
        scene->Wake(o);
        return s;
    }
    // Runs frames for `seconds`, mixing each frame's samples after the frame.
    void Run(float seconds) {
        // Rounded, because a quotient that comes out just below a whole number would lose a frame
        // if it were cut off.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        std::vector<float> chunk(static_cast<std::size_t>(kRate * kFrame));
        for (int i = 0; i < frames; ++i) {
            runtime->Frame(kFrame);
            // Sync stands between the frame and the rendering, so the samples pulled for a frame
            // follow what that frame changed.
            backend->Sync();
            alcRenderSamplesSOFT(loopback, chunk.data(), static_cast<ALCsizei>(chunk.size()));
            mixed.insert(mixed.end(), chunk.begin(), chunk.end());
        }
    }
    // Seconds from the first to the last audible sample.
    float SoundingSeconds() const {
        // Starting first at the size marks that nothing audible was found, which gives 0. Silent
        // gaps between the first and last audible sample count as sounding.
        std::size_t first = mixed.size(), last = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            if (std::fabs(mixed[i]) > 0.02f) {
                first = std::min(first, i);
                last = i;
            }
        }
        return first < mixed.size() ? static_cast<float>(last - first) / kRate : 0.f;
    }
    // Frequency from the upward zero crossings of the audible part.
    float Frequency() const {
        int crossings = 0;
        std::size_t first = 0, last = 0;
        for (std::size_t i = 1; i < mixed.size(); ++i) {
            // The minimum step keeps tiny ripples round zero from counting. The slowest tone
            // measured here, 220 Hz at peak 0.5, still rises by about 0.03 a sample where it
            // crosses zero.
            if (mixed[i - 1] < 0.f && mixed[i] >= 0.f &&
                std::fabs(mixed[i] - mixed[i - 1]) > 0.01f) {
                if (crossings++ == 0)
                    first = i;
                last = i;
            }
        }
        // N crossings enclose N - 1 periods: three crossings 50 samples apart give 2 * 22050 / 100
        // = 441 Hz. Fewer than two crossings enclose no period and give 0.
        return crossings > 1 ? static_cast<float>(crossings - 1) * kRate / (last - first) : 0.f;
    }

    std::unique_ptr<OpenAlBackend> backend;
    ALCdevice* loopback = nullptr;
    // Held by pointer so that TearDown can destroy scene and runtime before the backend.
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>(*scene);
    std::vector<float> mixed;
};

TEST_F(OpenAlBackendTest, PitchChangesBothTheToneAndTheLength) {
    struct Case {
        float pitch;
        float seconds;
        float frequency;
    };
    // Pitch multiplies the frequency and divides the length: the 0.5 s tone of 440 Hz at pitch 2
    // lasts 0.25 s at 880 Hz.
    for (const Case c : {Case{1.f, 0.5f, 440.f}, Case{2.f, 0.25f, 880.f}, Case{0.5f, 1.f, 220.f}}) {
        SCOPED_TRACE(c.pitch);
        mixed.clear();
        auto clip = AudioClip::Tone("Tone", 0.5f, 440.f, kRate);
        AudioSource& s = Source(*clip, c.pitch, false);
        s.Play();
        // Longer than the longest case, 1 s at pitch 0.5, so the end of the sound falls inside the
        // measured stretch.
        Run(1.5f);
        EXPECT_NEAR(SoundingSeconds(), c.seconds, 0.03f);
        EXPECT_NEAR(Frequency(), c.frequency, c.frequency * 0.02f);
        EXPECT_FALSE(s.IsPlaying());
        EXPECT_EQ(backend->SoundingVoices(), 0);
        // The source points at this turn's clip, so it is destroyed, and a frame run, before the
        // clip goes out of scope.
        scene->Destroy(s.Owner());
        runtime->Frame(kFrame);
    }
}

TEST_F(OpenAlBackendTest, ALoopSoundsUntilStoppedAndPlayOnCreationStartsAtOnce) {
    auto clip = AudioClip::Tone("Foam", 0.2f, 300.f, kRate);
    AudioSource& s = Source(*clip, 1.f, true, true);
    EXPECT_EQ(backend->SoundingVoices(), 1) << "started when it woke";
    Run(1.f);
    EXPECT_NEAR(SoundingSeconds(), 1.f, 0.03f) << "five times the clip's length";
    s.Stop();
    mixed.clear();
    Run(0.2f);
    EXPECT_EQ(SoundingSeconds(), 0.f);
}

TEST_F(OpenAlBackendTest, ZeroPitchHoldsTheVoiceAndDestroyingTheSourceSilencesIt) {
    auto clip = AudioClip::Tone("Hit", 0.4f, 500.f, kRate);
    AudioSource& s = Source(*clip, 1.f, false);
    s.Play();
    Run(0.1f);
    s.pitch = 0.f;
    // With the 0.1 s already played this makes up the clip's whole 0.4 s, so a clock that ran on
    // at zero pitch would have reached the end.
    Run(0.3f);
    EXPECT_TRUE(s.IsPlaying()) << "the source's clock stands still too";
    EXPECT_EQ(backend->SoundingVoices(), 0);
    s.pitch = 1.f;
    mixed.clear();
    Run(0.1f);
    EXPECT_EQ(backend->SoundingVoices(), 1) << "resumed where it was";
    // The clip stands at 0.2 s and would reach only 0.3 s in the run below, so the silence comes
    // from the destruction and not from the clip's end.
    scene->Destroy(s.Owner());
    Run(0.1f);
    EXPECT_EQ(backend->SoundingVoices(), 0);
}

TEST_F(OpenAlBackendTest, MoreSourcesThanVoicesTakeTheOldestVoice) {
    auto clip = AudioClip::Tone("Tap", 1.f, 400.f, kRate);
    std::vector<AudioSource*> sources;
    // The last three sources find no free voice and take those of the first three. No frame runs
    // in this test, so the counts below reflect the Play and Stop calls directly.
    for (int i = 0; i < OpenAlBackend::kVoices + 3; ++i) {
        sources.push_back(&Source(*clip, 1.f, false));
        sources.back()->Play();
    }
    EXPECT_EQ(backend->SoundingVoices(), OpenAlBackend::kVoices);
    sources.back()->Stop();
    EXPECT_EQ(backend->SoundingVoices(), OpenAlBackend::kVoices - 1);
    sources.front()->Stop();  // its voice was taken already: nothing else stops
    EXPECT_EQ(backend->SoundingVoices(), OpenAlBackend::kVoices - 1);
}

TEST_F(OpenAlBackendTest, SoundsStartingTogetherAreHeldUnderTheCeilingBeforeTheyAreHeard) {
    auto clip = AudioClip::Tone("Hit", 0.3f, 441.f, kRate);  // peak 0.5
    Source(*clip, 1.f, false).Play();
    // Outlasts the 0.3 s clip, so this sound is over before the four below start and does not add
    // to their sum.
    Run(0.4f);
    const auto peak = [&] {
        float p = 0.f;
        for (const float s : mixed)
            p = std::max(p, std::fabs(s));
        return p;
    };
    EXPECT_NEAR(peak(), 0.5f, 0.01f) << "a sound that fits plays as it is";
    EXPECT_FLOAT_EQ(backend->MixGain(), 1.f);
    mixed.clear();
    for (int i = 0; i < 4; ++i)
        Source(*clip, 1.f, false).Play();  // in phase: 2.0 unheld
    // Read before a frame has run: four peaks of 0.5 sum to 2.0, so the gain must already be the
    // ceiling divided by 2.
    EXPECT_NEAR(backend->MixGain(), engine::MixLimiter::kCeiling / 2.f, 2e-3f)
        << "lowered before the sounds are heard";
    Run(0.4f);
    EXPECT_LE(peak(), engine::MixLimiter::kCeiling + 0.005f);
    EXPECT_GT(peak(), engine::MixLimiter::kCeiling - 0.02f);
}

TEST_F(OpenAlBackendTest, ASourceThatPlayedUnheardJoinsWhereItsClockStandsAndSilenceStopsAll) {
    engine::AudioBackend::SetCurrent(nullptr);  // not heard yet, as a page before its first tap
    auto clip = AudioClip::Tone("Tone", 1.f, 440.f, kRate);
    AudioSource& s = Source(*clip, 1.f, false);
    s.Play();
    for (int i = 0; i < 30; ++i)
        runtime->Frame(kFrame);  // 0.6 s into the clip
    engine::AudioBackend::SetCurrent(backend.get());
    // Joins at the source's own clock: 30 frames of 0.02 s leave 0.4 s of the 1 s clip, where a
    // start from the beginning would sound for 1 s.
    backend->Rejoin(s);
    EXPECT_EQ(backend->SoundingVoices(), 1);
    Run(1.f);
    EXPECT_NEAR(SoundingSeconds(), 0.4f, 0.03f) << "the rest of the clip from 0.6 s";

    AudioSource& loop = Source(*clip, 1.f, true);
    loop.Play();
    Run(0.2f);
    // The loop itself is not stopped, yet the frames run below do not bring it back; Rejoin does.
    backend->SilenceAll();
    EXPECT_EQ(backend->SoundingVoices(), 0);
    mixed.clear();
    Run(0.2f);
    EXPECT_EQ(SoundingSeconds(), 0.f) << "until it joins again";
    backend->Rejoin(loop);
    EXPECT_EQ(backend->SoundingVoices(), 1);
}

// Without any sound device the game runs silent with one warning. A fresh
// process (death-test style) has OpenAL pick its drivers from the environment.
TEST(OpenAlBackendDeviceTest, NoDeviceGivesNoBackendAndOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code: 0 requires no backend, this warning exactly
    // once and no other log entry.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            engine::ScopedLogCapture log;
            const bool none = OpenAlBackend::OpenDefault() == nullptr;
            const bool warned =
                log.sink.Count(
                    "[warning] Audio: no sound device could be opened; the game runs silent") == 1;
            std::exit(none && warned && log.sink.entries.size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
