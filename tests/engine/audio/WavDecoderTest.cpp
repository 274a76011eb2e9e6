/*
 * Checks the decoding of WAV files, first on bytes in memory and then through the content loader.
 * No sound files are kept for this: small helpers put a file together from the inside out, with Le
 * writing numbers, Format and Floats making chunk bodies, Chunk wrapping them and Wav adding the
 * outer header. Since the helpers fill in the sizes, a damaged file has to be spelled out by hand
 * where a size must be wrong.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavDecoder.h"
#include "tests/support/ContentFixture.h"

namespace {

using testing::HasSubstr;

// Writes the lowest byte first, whatever the machine's own order: Le(0x4000, 2) gives 00 40.
std::string Le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A body of odd length gets a padding byte that its size does not count: "abc" is stored with size
// 3 but takes 4 bytes. A reader that trusts the size alone would look for the next chunk one byte
// too early.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2 != 0)
        c.push_back('\0');
    return c;
}

// The plain form is 16 bytes. The extensible one adds a size field of 2 bytes and then the 22 it
// announces: 2 for the valid bits, 4 for the channel mask, 2 for the sample format and 14 to fill
// up the sub-format.
std::string Format(int format, int channels, int rate, int bits) {
    const int block = channels * bits / 8;
    std::string f =
        Le(static_cast<std::uint32_t>(format), 2) + Le(static_cast<std::uint32_t>(channels), 2) +
        Le(static_cast<std::uint32_t>(rate), 4) + Le(static_cast<std::uint32_t>(rate * block), 4) +
        Le(static_cast<std::uint32_t>(block), 2) + Le(static_cast<std::uint32_t>(bits), 2);
    if (format == 0xFFFE)  // extension: size, valid bits, channel mask, sub-format (PCM)
        f += Le(22, 2) + Le(static_cast<std::uint32_t>(bits), 2) + Le(0, 4) + Le(1, 2) +
             std::string(14, '\0');
    return f;
}

// The outer size counts the four letters of WAVE and the chunks, but not the eight bytes in front
// of them.
std::string Wav(const std::string& chunks) {
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

std::string Floats(std::initializer_list<float> values) {
    std::string s;
    for (float f : values) {
        std::uint32_t raw = 0;
        // Copies the bits of the float unchanged; a cast would convert the value to a whole number
        // instead.
        std::memcpy(&raw, &f, sizeof raw);
        s += Le(raw, 4);
    }
    return s;
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    int rate;
    std::vector<float> samples;
};

TEST(WavDecoderTest, ReadsPcmAndFloatSamplesMixedDownToMono) {
    // Samples are scaled to -1..1. In 16 bits 16384 / 32768 is 0.5 and 0x8000 is -1. 8-bit samples
    // are unsigned around 128, so C0 is (192 - 128) / 128 = 0.5, and the second stereo pair, -1
    // and 0, averages to -0.5. In 24 bits 0xC00000 has its top bit set and reads as -0.5. The
    // extensible case has an odd chunk before its data, so it also needs the padding skipped.
    const DecodeCase cases[] = {
        {"16-bit mono",
         Wav(Chunk("fmt ", Format(1, 1, 22050, 16)) +
             Chunk("data", Le(0, 2) + Le(16384, 2) + Le(0x8000, 2))),
         22050,
         {0.f, 0.5f, -1.f}},
        {"8-bit stereo",
         Wav(Chunk("fmt ", Format(1, 2, 8000, 8)) +
             Chunk("data", std::string("\xC0\xC0\x00\x80", 4))),
         8000,
         {0.5f, -0.5f}},
        {"24-bit mono",
         Wav(Chunk("fmt ", Format(1, 1, 44100, 24)) +
             Chunk("data", Le(0x400000, 3) + Le(0xC00000, 3))),
         44100,
         {0.5f, -0.5f}},
        {"32-bit float",
         Wav(Chunk("fmt ", Format(3, 1, 48000, 32)) + Chunk("data", Floats({0.25f, -0.75f}))),
         48000,
         {0.25f, -0.75f}},
        {"extensible 16-bit, unknown odd chunk first",
         Wav(Chunk("fmt ", Format(0xFFFE, 1, 11025, 16)) + Chunk("LIST", "abc") +
             Chunk("data", Le(0x4000, 2))),
         11025,
         {0.5f}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WavData wav;
        std::string error;
        ASSERT_TRUE(engine::DecodeWav(c.bytes, wav, error)) << error;
        EXPECT_EQ(wav.sampleRate, c.rate);
        // An assertion and not an expectation, because the loop below indexes both lists by the
        // expected length.
        ASSERT_EQ(wav.samples.size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(wav.samples[i], c.samples[i], 1e-6f) << "sample " << i;
    }
}

TEST(WavDecoderTest, RefusesOtherFilesSayingWhatWasExpected) {
    // The oversized chunk is written by hand, as Chunk cannot give a wrong size: it claims 1000
    // bytes where 2 follow. The case with no channels has an otherwise ordinary format, so that
    // only the count can be the reason for refusal.
    const std::pair<std::string, const char*> cases[] = {
        {"OggS not a wave", "expected a RIFF/WAVE file"},
        {Wav(Chunk("data", "ab")), "no fmt chunk"},
        {Wav(Chunk("fmt ", Format(1, 1, 8000, 16))), "no data chunk"},
        {Wav(Chunk("fmt ", Format(2, 1, 8000, 4)) + Chunk("data", "ab")),
         "unsupported sample format 2 with 4 bits (expected PCM of 8, 16, 24 or 32 bits"},
        {Wav(Chunk("fmt ", Format(1, 1, 8000, 16)) + "data" + Le(1000, 4) + "ab"),
         "chunk 'data' runs past the end of the file"},
        {Wav(Chunk("fmt ", Format(1, 0, 8000, 16)) + Chunk("data", "ab")),
         "expected at least one channel"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        engine::WavData wav;
        std::string error;
        EXPECT_FALSE(engine::DecodeWav(bytes, wav, error));
        // Part of the message is enough; the expected text for the unsupported format even stops
        // in the middle of its brackets.
        EXPECT_THAT(error, HasSubstr(message));
    }
}

TEST(WavDecoderTest, ContentLoadsWavClipsNamedAfterTheirFiles) {
    testing_support::ContentFixture content;
    std::string samples;
    // 11025 samples of silence at 22050 per second make the 0.5 s expected below.
    for (int i = 0; i < 11025; ++i)
        samples += Le(0, 2);
    content.AddFile("sounds/Hit.wav",
                    Wav(Chunk("fmt ", Format(1, 1, 22050, 16)) + Chunk("data", samples)));
    // Has the first letters of a WAV file and nothing more. It does no harm to the first scene,
    // which never refers to it.
    content.AddFile("sounds/Broken.wav", "RIFF");
    content.AddFile("s.json", R"({"type": "Scene", "objects": [{"name": "Speaker",
        "components": [{"type": "AudioSource", "clip": "sounds/Hit.wav",
                        "playOnCreate": false}]}]})");
    engine::Scene scene;
    ASSERT_TRUE(content.LoadScene(scene, "s.json"));
    const engine::AudioClip* clip =
        scene.FindObject("Speaker")->GetComponent<engine::AudioSource>()->clip;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Hit");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->SampleRate(), 22050);

    content.AddFile("bad.json", R"({"type": "Scene", "objects": [{"name": "Speaker",
        "components": [{"type": "AudioSource", "clip": "sounds/Broken.wav"}]}]})");
    // A separate scene for the failing load, so that the outcome does not depend on the objects
    // already loaded. The decoder's message must arrive with the path of the sound in front, not
    // just that of the scene.
    engine::Scene other;
    engine::ContentErrors errors;
    EXPECT_FALSE(content.Loader().LoadScene(other, "bad.json", errors));
    EXPECT_THAT(errors.FormatAll(), HasSubstr("sounds/Broken.wav: expected a RIFF/WAVE file"));
}

}  // namespace
