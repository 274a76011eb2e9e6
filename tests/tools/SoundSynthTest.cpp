/*
 * Checks synthesised sounds from three sides. Each clip's name, length, peak and ends are compared
 * with a table; the WAV files in the content folder are decoded and compared sample by sample with
 * a fresh synthesis; and a small hand-made signal goes through the writer and back through the
 * engine's decoder. The first two tests both walk SoundSynth::All(), so a change to the synthesis
 * has to be followed by new WAV files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/WavDecoder.h"
#include "tools/SoundSynth.h"
#include "tools/WavWriter.h"

namespace {

using tools::SoundSynth;
using tools::SynthClip;

struct Expected {
    const char* name;
    float seconds;
    bool loops;
};
// Rows are matched to SoundSynth::All() by index, so they must stand in the same order as the
// clips it returns.
const Expected kClips[] = {
    {"Hit", 0.16f, false},     {"Break", 0.5f, false},  {"Pickup", 0.3f, false},
    {"Foam", 1.f, true},       {"Win", 1.2f, false},    {"Lose", 1.1f, false},
    {"Tap", 0.06f, false},     {"Click", 0.07f, false}, {"SetComplete", 0.6f, false},
    {"SetTaken", 0.5f, false}, {"Caught", 0.8f, false}, {"Fire", 1.2f, true},
    {"Sizzle", 0.35f, false}};

// Gives 0 for an empty clip, which then fails the lower bound on loudness.
float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

TEST(SoundSynthTest, EveryClipHasItsLengthALoudPeakAndNoClickAtItsEnds) {
    const std::vector<SynthClip> all = SoundSynth::All();
    // Stops the test here on a mismatch, because the loop indexes kClips with the positions of
    // `all`.
    ASSERT_EQ(all.size(), std::size(kClips));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SynthClip& clip = all[i];
        const Expected& e = kClips[i];
        SCOPED_TRACE(clip.name);
        EXPECT_EQ(clip.name, e.name);
        EXPECT_NEAR(static_cast<float>(clip.samples.size()) / SoundSynth::kSampleRate, e.seconds,
                    1e-3f);
        EXPECT_GT(Peak(clip.samples), 0.5f);
        EXPECT_LT(Peak(clip.samples), 0.9f);
        if (e.loops) {
            // The jump from the last sample back to the first is no larger than a usual step.
            float step = 0.f;
            for (std::size_t k = 1; k < clip.samples.size(); ++k)
                step = std::max(step, std::fabs(clip.samples[k] - clip.samples[k - 1]));
            EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), step);
        } else {
            EXPECT_LT(std::fabs(clip.samples.front()), 0.05f) << "starts from silence";
            EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << "ends in silence";
        }
    }
    // An unknown name gives a clip without samples.
    EXPECT_TRUE(SoundSynth::Make("Whistle").samples.empty());
}

TEST(SoundSynthTest, TheShippedFilesAreTheSynthesisersOutput) {
    for (const SynthClip& clip : SoundSynth::All()) {
        SCOPED_TRACE(clip.name);
        std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/sounds/" + clip.name + ".wav",
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        engine::WavData wav;
        std::string error;
        ASSERT_TRUE(engine::DecodeWav(bytes.str(), wav, error))
            << error << " (run synth-sounds after changing the synthesiser)";
        EXPECT_EQ(wav.sampleRate, SoundSynth::kSampleRate);
        // Must hold before the loop below, which reads both vectors with one index.
        ASSERT_EQ(wav.samples.size(), clip.samples.size());
        float worst = 0.f;
        for (std::size_t k = 0; k < clip.samples.size(); ++k)
            worst = std::max(worst, std::fabs(wav.samples[k] - clip.samples[k]));
        // The limit is two steps of a 16-bit sample, about 0.00006.
        EXPECT_LT(worst, 2.f / 32767.f) << "16-bit rounding only";
    }
}

TEST(SoundSynthTest, TheWriterMakesA16BitMonoFileTheEngineReads) {
    // 1.5 lies outside the range of -1 to 1, to exercise the clamping.
    const float samples[] = {0.f, 0.5f, -0.5f, 1.5f, -1.f};
    const std::string bytes = tools::WavWriter::Encode(samples, 8000);
    // A 44-byte header, then five samples of two bytes each.
    EXPECT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    engine::WavData wav;
    std::string error;
    ASSERT_TRUE(engine::DecodeWav(bytes, wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, 8000);
    ASSERT_EQ(wav.samples.size(), 5u);
    EXPECT_NEAR(wav.samples[1], 0.5f, 1e-4f);
    EXPECT_NEAR(wav.samples[3], 1.f, 1e-4f) << "clamped";
    EXPECT_NEAR(wav.samples[4], -1.f, 1e-4f);
}

}  // namespace
