/*
 * Checks when an audio source plays, how its play time moves and what a backend hears of it.
 * Sources live in a test world that is stepped by hand in frames of 0.125 s, and play a one-second
 * tone, so times can be worked out exactly. Play and Stop act at once, while time advances and
 * clips end only as frames run. The backend is a global pointer, which the fixture clears after
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::AudioSource;

// Writes what it hears as "start <object>" and "stop <object>".
class RecordingBackend : public engine::AudioBackend {
public:
    void Started(AudioSource& s) override { calls.push_back("start " + s.Owner().Name()); }
    void Stopped(AudioSource& s) override { calls.push_back("stop " + s.Owner().Name()); }
    std::vector<std::string> calls;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // The recording backend is local to its test and already gone here, while the world is
    // destroyed only after TearDown. Clearing the pointer keeps sources that are still in the
    // world from calling a dead backend.
    void TearDown() override { engine::AudioBackend::SetCurrent(nullptr); }

    // The object is inactive while the source is set up, so that its activation already finds the
    // clip and the chosen playOnCreate. A source made with true is therefore playing when this
    // returns.
    AudioSource& MakeSource(const char* name, bool playOnCreate = false) {
        engine::SceneObject& object = world.scene.CreateObject(name);
        object.SetActive(false);
        auto& s = object.AddComponent<AudioSource>();
        s.clip = clip.get();
        s.playOnCreate = playOnCreate;
        object.SetActive(true);
        return s;
    }
    // 0.125 has an exact binary form, so sums of frames carry no rounding error and 8 of them make
    // exactly 1 s.
    void Frames(int count) { world.Frames(count, 0.125f); }

    // Declared before the world so that it is destroyed after it: sources hold plain pointers to
    // this clip.
    std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::Tone("Beep", 1.f);
    testing_support::World world;
};

TEST_F(AudioSourceTest, ToneClipsHaveTheirNameAndLength) {
    EXPECT_EQ(clip->Name(), "Beep");
    EXPECT_FLOAT_EQ(clip->Length(), 1.f);
    EXPECT_EQ(clip->Samples().size(), 22050u);
    EXPECT_FLOAT_EQ(engine::AudioClip::Tone("Short", 0.25f, 440.f, 8000)->Length(), 0.25f);
}

// At pitch 2 a frame adds 0.125 x 2 = 0.25 s. After the restart three frames reach 0.75 and the
// fourth reaches 1.0, which already counts as the end; the time then goes back to 0.
TEST_F(AudioSourceTest, PlayTimeAdvancesByFrameTimeTimesPitchAndStopsAtTheClipsEnd) {
    AudioSource& s = MakeSource("Speaker");
    EXPECT_FALSE(s.IsPlaying());
    s.pitch = 2.f;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(s.Time(), 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(s.Time(), 0.5f);
    s.Play();
    EXPECT_FLOAT_EQ(s.Time(), 0.f) << "Play starts again from the beginning";
    Frames(3);
    EXPECT_FLOAT_EQ(s.Time(), 0.75f);
    Frames(1);
    EXPECT_FALSE(s.IsPlaying()) << "a non-looping source stops at the clip's end";
    EXPECT_FLOAT_EQ(s.Time(), 0.f);
}

// Plays its object's source from its first frame tick.
class Starter : public engine::Component {
    ENGINE_COMPONENT(Starter)
protected:
    void OnTick(float) override {
        // Without the flag the source would be started again on each tick and its time would never
        // leave 0.
        if (!started) {
            started = true;
            GetComponent<AudioSource>()->Play();
        }
    }
    bool started = false;
};

// The starter ticks ahead of the source, so the source's own tick still follows in the frame of
// the Play. That tick must not add its 0.125 s.
TEST_F(AudioSourceTest, APlayDuringTheFrameCountsFromTheNextFrame) {
    engine::SceneObject& object = world.scene.CreateObject("Speaker");
    object.AddComponent<Starter>();  // ticks before the source
    auto& s = object.AddComponent<AudioSource>();
    s.playOnCreate = false;
    s.clip = clip.get();
    Frames(1);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.f) << "the frame of Play does not count";
    Frames(1);
    EXPECT_FLOAT_EQ(s.Time(), 0.125f);
}

// Wrapping keeps the part beyond the end, 1.125 - 1 = 0.125, instead of going back to 0, so a loop
// does not lose time.
TEST_F(AudioSourceTest, LoopingSourcesWrapAndStopRewinds) {
    AudioSource& s = MakeSource("Speaker");
    s.loop = true;
    s.pitch = 1.5f;
    s.Play();
    Frames(6);  // 6 x 0.125 x 1.5 = 1.125 s into a 1 s clip
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.125f);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.f);
}

TEST_F(AudioSourceTest, PlayOnCreateStartsCopiesOfATemplate) {
    engine::SceneObject& holder = world.scene.CreateObject("Templates");
    holder.SetActive(false);
    AudioSource& original = holder.AddComponent<AudioSource>();
    original.clip = clip.get();
    EXPECT_TRUE(original.playOnCreate) << "sources play on creation unless told not to";
    EXPECT_FALSE(original.IsPlaying()) << "an inactive template stays silent";

    engine::SceneObject& copy = world.scene.Instantiate(holder);
    // The copy is inactive like its template, and it is this activation that starts it. The clip
    // is shared with the template, not duplicated.
    copy.SetActive(true);
    AudioSource* playing = copy.GetComponent<AudioSource>();
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_EQ(playing->clip, clip.get());
}

TEST_F(AudioSourceTest, DisabledOrClipLessSourcesDoNotPlay) {
    AudioSource& s = MakeSource("Speaker");
    s.Play();
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying()) << "disabling a source stops it";
    {
        engine::ScopedLogCapture log;
        s.Play();
        EXPECT_FALSE(s.IsPlaying());
        EXPECT_TRUE(log.sink.Contains(
            "[warning] AudioSource: cannot play a disabled or inactive source (context: Speaker)"));
    }
    // Enabled again first, so that the next refusal is due to the missing clip and not to the
    // disabled state.
    s.SetEnabled(true);
    s.clip = nullptr;
    engine::ScopedLogCapture log;
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(log.sink.Contains("[warning] AudioSource: no clip to play (context: Speaker)"));
}

// Playing B twice gives two starts with no stop between them. Both clips last 8 frames, so A and B
// have ended by the ninth, and the two Stop calls add nothing, as a silent source has nothing to
// report. Destroying A is silent for the same reason, while destroying B during play gives the
// final stop.
TEST_F(AudioSourceTest, ABackendHearsEveryStartAndStop) {
    RecordingBackend backend;
    engine::AudioBackend::SetCurrent(&backend);
    AudioSource& a = MakeSource("A", true);
    AudioSource& b = MakeSource("B");
    b.Play();
    b.Play();
    Frames(9);  // a's clip ends after 8 frames of play time
    b.Stop();
    b.Stop();
    world.scene.Destroy(a.Owner());
    b.Play();
    world.scene.Destroy(b.Owner());
    world.scene.FlushDestroyed();
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"start A", "start B", "start B", "stop A",
                                                       "stop B", "start B", "stop B"}));
    EXPECT_TRUE(AudioSource::AllEnabled(world.scene).empty());
}

}  // namespace
