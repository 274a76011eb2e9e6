// The sound manager on a small fixture: copies made and reused by the busy rule
// (and bounded over a long session), the sound speed, unknown names, and the
// manager kept across a scene load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "game/GameFlow/LevelController.h"
#include "game/Sound/SoundManager.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::AudioSource;

// A manager away from the origin with three templates under an inactive holder:
// "Hit" (authored to loop, at pitch 0.8 and volume 0.8), "Break", and one without
// a clip; played varied, "Hit" strays up to 2 semitones and 30 % of its volume,
// "Break" rises a semitone a play, three times at most, for plays within half a
// second.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "Sound", "position": [3, 1, -2], "rotation": [0, 90, 0], "components": [
      {"type": "SoundManager",
      "audioSources": ["Templates/Hit", "Templates/Break", "Templates/Silent"],
      "variations": [{"clip": "Hit", "pitch": 2, "volume": 0.3},
                     {"clip": "Break", "rise": 1, "riseSteps": 3, "riseWindow": 0.5}]}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Hit", "position": [0, 0, 5], "components": [
        {"type": "AudioSource", "loop": true, "pitch": 0.8, "volume": 0.8}]},
      {"name": "Break", "components": [{"type": "AudioSource"}]},
      {"name": "Silent", "components": [{"type": "AudioSource"}]}]}]})";

// Plays clips by name through a manager loaded from kScene and reads the outcome from its copies
// and its busy list. The constructor loads the scene and gives two templates their clips; the
// tests then alternate plays with simulated time, since a copy is busy for a span of world time.
// Plays at one moment therefore pile up copies, while a wait longer than the clip lets a copy made
// earlier serve again. The helpers look their objects up on each call, and Copy(i) counts copies
// in the order they were made.
class SoundManagerTest : public ::testing::Test {
protected:
    // The load is checked with EXPECT because GoogleTest's ASSERT macros return from the function,
    // which a constructor does not allow.
    SoundManagerTest() {
        content.AddFile("s.json", kScene);
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
        // The scene text names no clips, so they are attached here, before the first play.
        // "Silent" is left without one, which the test of unknown names relies on.
        Template("Templates/Hit").clip = hit.get();
        Template("Templates/Break").clip = crack.get();
    }
    // Reaches templates although their holder is inactive. The path must exist and carry an
    // AudioSource, as the result is dereferenced at once.
    AudioSource& Template(const char* path) {
        return *world.scene.FindObject(path)->GetComponent<AudioSource>();
    }
    SoundManager& manager() {
        return *world.scene.FindObject("Sound")->GetComponent<SoundManager>();
    }
    AudioSource& Copy(std::size_t i) { return *manager().Copies().at(i).Get(); }
    // Compares addresses, so two copies of the same clip are told apart.
    bool Busy(const AudioSource& source) {
        for (const auto& b : manager().Busy())
            if (b.Get() == &source)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the clips and the content outlive the world whose
    // sources point at them. Keep both clips declared above the world.
    std::unique_ptr<engine::AudioClip> hit = engine::AudioClip::Tone("Hit", 0.5f);
    // Twice as long as "Hit": a wait of 0.6 s frees a "Hit" copy but leaves a "Break" copy busy.
    std::unique_ptr<engine::AudioClip> crack = engine::AudioClip::Tone("Break", 1.f);
    testing_support::ContentFixture content;
    testing_support::World world;
};

TEST_F(SoundManagerTest, ABusyClipGetsAnotherCopyAndAnIdleOneIsRestarted) {
    SoundManager& sound = manager();
    // With no copy busy, the call's loop flag and the sound speed (1 at first) win over the
    // template's own loop and pitch of 0.8.
    sound.PlaySound("Hit", false);
    ASSERT_EQ(sound.Copies().size(), 1u);
    AudioSource& first = Copy(0);
    EXPECT_NE(&first, &Template("Templates/Hit"));
    EXPECT_EQ(first.Owner().Parent(), &sound.Owner());
    // The manager stands at (3, 1, -2) and is turned by 90 degrees, so a copy that merely took
    // over the template's local position would end up elsewhere than (0, 0, 5).
    const engine::Vec3 at = first.GetTransform().Position();
    EXPECT_NEAR(at.x, 0.f, 1e-5f);
    EXPECT_NEAR(at.y, 0.f, 1e-5f);
    EXPECT_NEAR(at.z, 5.f, 1e-5f) << "the template's world place, kept under the manager";
    EXPECT_TRUE(first.IsPlaying()) << "started by its template's play on creation";
    EXPECT_TRUE(Busy(first));
    EXPECT_FALSE(first.loop);
    EXPECT_FLOAT_EQ(first.pitch, 1.f);

    world.RunFor(0.2);
    sound.PlaySound("Hit", true);
    ASSERT_EQ(sound.Copies().size(), 2u) << "within the clip's length: a second copy";
    AudioSource& second = Copy(1);
    EXPECT_TRUE(second.loop) << "the template's loop flag ...";
    EXPECT_FLOAT_EQ(second.pitch, 0.8f) << "... and pitch, not the call's";

    // The clock is now at 0.8 s; the spans begun at 0 and 0.2 s ended at 0.5 and 0.7 s.
    world.RunFor(0.6);
    EXPECT_TRUE(sound.Busy().empty()) << "each busy for one clip length";
    EXPECT_TRUE(second.IsPlaying()) << "though the looping one still sounds";
    sound.PlaySound("Hit", true);
    EXPECT_EQ(sound.Copies().size(), 2u) << "no copy busy: the earliest is restarted";
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FLOAT_EQ(first.Time(), 0.f);
    EXPECT_TRUE(first.loop);
    EXPECT_TRUE(Busy(first));
    EXPECT_FALSE(Busy(second));

    sound.PlaySound("Break", false);
    EXPECT_EQ(sound.Copies().size(), 3u) << "another clip is busy on its own";
}

TEST_F(SoundManagerTest, WhileACopyIsBusyAnIdleOneIsRestartedBeforeAnotherIsMade) {
    SoundManager& sound = manager();
    sound.PlaySound("Hit", false);
    world.RunFor(0.3);
    sound.PlaySound("Hit", false);
    ASSERT_EQ(sound.Copies().size(), 2u);
    AudioSource& first = Copy(0);
    AudioSource& second = Copy(1);
    // At 0.6 s the first copy's span is over (0.5 s), while the second's, begun at 0.3 s, lasts
    // until 0.8 s.
    world.RunFor(0.3);
    ASSERT_FALSE(Busy(first)) << "its clip length has passed";
    ASSERT_TRUE(Busy(second));

    // Puts both copies at 1.5, so the 0.8 found below can only have been written by the restart.
    sound.SoundSpeed(1.5f);
    sound.PlaySound("Hit", false);
    EXPECT_EQ(sound.Copies().size(), 2u) << "the idle copy serves, though another is busy";
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FLOAT_EQ(first.Time(), 0.f) << "from the beginning";
    EXPECT_TRUE(Busy(first));
    EXPECT_TRUE(first.loop) << "the template's loop flag, as a new copy's ...";
    EXPECT_FLOAT_EQ(first.pitch, 0.8f) << "... and its pitch, not the sound speed";

    // No time has run since the restart, so the first copy is busy again along with the second.
    sound.PlaySound("Hit", false);
    EXPECT_EQ(sound.Copies().size(), 3u) << "every copy busy: one more is made";
    EXPECT_FLOAT_EQ(Copy(2).pitch, 0.8f);
}

// Blows every 0.15 s on a 0.5 s clip, for a long session: some copy is always
// busy, and the copies stay at the most that are busy at once.
TEST_F(SoundManagerTest, CopiesGrowToTheMostBusyAtOnceOverALongSession) {
    SoundManager& sound = manager();
    std::size_t mostBusy = 0;
    for (int blow = 0; blow < 2000; ++blow) {
        // Blows 0, 7, 14 and so on ask for a loop. A looping copy sounds on after its span, yet it
        // has to count as idle, or the number of copies would keep growing.
        sound.PlaySound("Hit", blow % 7 == 0);
        mostBusy = std::max(mostBusy, sound.Busy().size());
        // The busy count is read right after the play, when it is at its highest. More copies than
        // that peak would mean one was made while an idle one was at hand.
        ASSERT_LE(sound.Copies().size(), mostBusy) << "blow " << blow;
        world.RunFor(0.15);
    }
    // At 0.45 s the plays of 0, 0.15, 0.30 and 0.45 s are all busy; by 0.60 s the first span has
    // ended, so its copy serves the fifth blow.
    EXPECT_EQ(mostBusy, 4u) << "0.5 s of blows 0.15 s apart";
    EXPECT_EQ(sound.Copies().size(), 4u);
}

// Once no copy of the clip is busy, the earliest one is started again from the
// beginning even while it still sounds (looping past its busy time).
TEST_F(SoundManagerTest, AnIdleCopyThatStillSoundsIsRestartedFromTheBeginning) {
    SoundManager& sound = manager();
    sound.PlaySound("Hit", true);
    world.RunFor(0.6);
    AudioSource& first = Copy(0);
    ASSERT_FALSE(Busy(first));
    ASSERT_TRUE(first.IsPlaying()) << "it loops";
    ASSERT_GT(first.Time(), 0.f);
    sound.PlaySound("Hit", false);
    EXPECT_EQ(sound.Copies().size(), 1u);
    EXPECT_FLOAT_EQ(first.Time(), 0.f) << "restarted, not left where it was";
    EXPECT_FALSE(first.loop);
    EXPECT_TRUE(Busy(first));
}

TEST_F(SoundManagerTest, ACopyIsBusyForItsClipsLengthWhateverItsPitch) {
    SoundManager& sound = manager();
    sound.SoundSpeed(2.f);
    sound.PlaySound("Hit", false);
    // 0.35 s lies between the end of the sound (0.5 / 2 = 0.25 s) and the end of the busy span
    // (0.5 s). A rule that asked IsPlaying instead would reuse the copy and leave just one.
    world.RunFor(0.35);
    EXPECT_FALSE(Copy(0).IsPlaying()) << "at twice the speed it ended at 0.25 s";
    sound.PlaySound("Hit", false);
    EXPECT_EQ(sound.Copies().size(), 2u) << "but it is busy until 0.5 s";
}

TEST_F(SoundManagerTest, TheSoundSpeedReachesEveryCopyAtOnceAndLaterPlays) {
    SoundManager& sound = manager();
    sound.PlaySound("Hit", false);
    sound.PlaySound("Break", false);
    world.RunFor(0.1);
    sound.SoundSpeed(1.5f);
    EXPECT_FLOAT_EQ(sound.SoundSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(Copy(0).pitch, 1.5f);
    EXPECT_FLOAT_EQ(Copy(1).pitch, 1.5f);
    EXPECT_TRUE(Copy(0).IsPlaying()) << "sounding copies too";

    // At 0.1 s the first "Hit" copy is still busy, so this play makes Copy(2), which takes its
    // template's pitch in spite of the speed of 1.5.
    sound.PlaySound("Hit", false);
    EXPECT_FLOAT_EQ(Copy(2).pitch, 0.8f) << "a copy made while another is busy keeps its own";
    // Brings the clock to 1.2 s, past the 1 s span of "Break", so Copy(1) is idle for the next
    // play.
    world.RunFor(1.1);
    sound.PlaySound("Break", false);
    EXPECT_FLOAT_EQ(Copy(1).pitch, 1.5f) << "a restarted copy gets the speed";
}

TEST_F(SoundManagerTest, ANameThatNoTemplateHasWarnsAndChangesNothing) {
    // "Hitt" and "hit" show that the match is exact, case included. "Silent" is a template's
    // object name, but that template has no clip to play.
    for (const char* name : {"", "Hitt", "hit", "Silent"}) {
        // A fresh capture for each name, so each must produce exactly one warning.
        engine::ScopedLogCapture log;
        manager().PlaySound(name, false);
        EXPECT_EQ(log.sink.Lines(),
                  std::vector<std::string>{"[warning] no audio required (context: Sound)"})
            << "'" << name << "'";
        EXPECT_TRUE(manager().Copies().empty()) << name;
        EXPECT_TRUE(manager().Busy().empty()) << name;
    }
}

TEST_F(SoundManagerTest, TheManagerAndItsCopiesAreKeptAcrossASceneLoad) {
    manager().PlaySound("Hit", false);
    SoundManager* kept = SoundManager::Instance();
    ASSERT_EQ(kept, &manager());
    AudioSource* copy = &Copy(0);
    // Lets the 0.5 s span run out; otherwise the play at the end would need a second copy.
    world.RunFor(0.6);

    world.scene.UnloadForNextScene();
    content.AddFile("next.json", R"({"type": "Scene", "objects": [
        {"name": "Other"}, {"name": "Sound", "components": [{"type": "SoundManager"}]}]})");
    ASSERT_TRUE(content.LoadScene(world.scene, "next.json"));
    world.Frames(1);
    // Both scenes have a root named "Sound", so from here on the test goes through the kept
    // pointer and not through manager(), which searches by name.
    EXPECT_EQ(SoundManager::Instance(), kept) << "the kept manager stays registered";
    // The kept manager, "Other" and the newcomer; the old scene's "Templates" root is gone.
    EXPECT_EQ(world.scene.Roots().size(), 3u);
    EXPECT_EQ(world.scene.Roots()[0], &kept->Owner());
    EXPECT_EQ(kept->Copies().size(), 1u);
    EXPECT_EQ(kept->Copies()[0].Get(), copy);
    EXPECT_EQ(world.scene.Roots()[2]->GetComponent<SoundManager>(), nullptr)
        << "the newcomer's component is gone";
    EXPECT_FALSE(world.scene.Roots()[2]->KeptAcrossLoads()) << "and its object is not kept";
    kept->PlaySound("Hit", false);
    EXPECT_EQ(kept->Copies().size(), 1u) << "the kept copy is reused";
}

TEST_F(SoundManagerTest, ContentPlaysClipsThroughTheManagerAsAService) {
    content.AddFile("Panel.json", R"({"type": "Template", "object": {"name": "Panel",
        "components": [{"type": "Button", "onClick": [
          {"service": "SoundManager", "operation": "PlaySound", "argument": "Hit"},
          {"service": "SoundManager", "operation": "PlaySoundLooped", "argument": "Break"},
          {"service": "SoundManager", "operation": "SoundSpeed", "argument": 1.25}]}]}})");
    engine::SceneObject* panel = content.Loader().LoadTemplate("Panel.json", content.errors);
    ASSERT_NE(panel, nullptr);
    // The click entries take effect in their listed order: "Hit" makes Copy(0), "Break" makes
    // Copy(1), and the speed, coming last, reaches the copies already made.
    world.scene.Instantiate(*panel).GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_EQ(manager().Copies().size(), 2u);
    EXPECT_EQ(Copy(0).clip, hit.get());
    EXPECT_FALSE(Copy(0).loop);
    EXPECT_TRUE(Copy(1).loop);
    EXPECT_FLOAT_EQ(Copy(1).pitch, 1.25f);
}

// Storage for copies is set aside as levels are built: a copy per call of the
// level (and of the scene) that plays the clip, one at least, less the copies
// made and set aside before; copies made later draw on it.
TEST_F(SoundManagerTest, EachBuiltLevelSetsStorageAsideForTheCopiesItsCallsCanKeepBusy) {
    content.AddFile("Level.json", R"({"type": "Template", "object": {"name": "Level",
        "children": [
          {"name": "A", "components": [{"type": "Button", "onClick": [
            {"service": "SoundManager", "operation": "PlaySound", "argument": "Hit"},
            {"service": "SoundManager", "operation": "PlaySoundVaried", "argument": "Hit"}]}]},
          {"name": "B", "active": false, "components": [{"type": "Button", "onClick": [
            {"service": "SoundManager", "operation": "PlaySoundLooped", "argument": "Hit"},
            {"service": "SoundManager", "operation": "SoundSpeed", "argument": 2}]}]}]}})");
    engine::SceneObject* level = content.Loader().LoadTemplate("Level.json", content.errors);
    ASSERT_NE(level, nullptr);
    const engine::SceneObject& hitTemplate = Template("Templates/Hit").Owner();
    const engine::SceneObject& breakTemplate = Template("Templates/Break").Owner();
    // Traced for "Hit", with three calls: the first build sets aside 3, and the second finds them
    // there and adds none. Two copies then draw on the 3 and leave 1, and 2 made plus 1 set aside
    // still cover the calls. Four more copies use up the last one, and with 6 made nothing is
    // added. "Break" has no call and no copy, so it stays at the minimum of 1.
    struct Step {
        int copiesMade;  // of Hit, before the level is built
        std::size_t hitSetAside;
        std::size_t breakSetAside;
    };
    // Three calls play Hit (an inactive object's count too); none plays Break.
    for (const Step& step : {Step{0, 3, 1}, Step{0, 3, 1}, Step{2, 1, 1}, Step{4, 0, 1}}) {
        for (int i = 0; i < step.copiesMade; ++i)
            manager().PlaySound("Hit", false);  // busy: each play makes one more
        // Raised by hand with the new instance, as the fixture's scene has no LevelController.
        LevelController::LevelBuilt.Raise(world.scene.Instantiate(*level));
        EXPECT_EQ(world.scene.ReservedCopies(hitTemplate), step.hitSetAside);
        EXPECT_EQ(world.scene.ReservedCopies(breakTemplate), step.breakSetAside);
    }
}

TEST_F(SoundManagerTest, VariedPlaysStrayWithinTheirBoundsAndPlaysInARowRise) {
    SoundManager& sound = manager();
    float lowest = 10.f, highest = 0.f, quietest = 1.f;
    for (int i = 0; i < 200; ++i) {
        engine::AudioSource* copy = sound.PlayVaried("Hit");
        ASSERT_NE(copy, nullptr);
        // A spread of 0.3 only lowers the volume: from 0.8 down to 0.8 * 0.7 = 0.56.
        EXPECT_LE(copy->volume, 0.8f) << "never louder than its template";
        EXPECT_GE(copy->volume, 0.8f * 0.7f - 1e-6f);
        lowest = std::min(lowest, copy->pitch);
        highest = std::max(highest, copy->pitch);
        quietest = std::min(quietest, copy->volume);
        world.Frames(1, 0.02f);
    }
    // A semitone is a factor of 2^(1/12), so 2 either way span about 0.891 to 1.122. They are
    // centred on the sound speed of 1, not on the template's 0.8.
    EXPECT_GE(lowest, std::exp2(-2.f / 12.f) - 1e-5f);
    EXPECT_LE(highest, std::exp2(2.f / 12.f) + 1e-5f);
    EXPECT_LT(lowest, std::exp2(-1.5f / 12.f)) << "the pitch spreads over its range";
    EXPECT_GT(highest, std::exp2(1.5f / 12.f));
    EXPECT_LT(quietest, 0.8f * 0.75f);
    EXPECT_GT(sound.Copies().size(), 1u) << "by the busy rule, as PlaySound";

    // Heavier: the caller's scales multiply; a speed change sets every copy back.
    engine::AudioSource* heavy = sound.PlayVaried("Hit", 0.5f, 2.f);
    // At most 0.5 * 1.122 = 0.561. The varied volume is at least 0.56, so doubled it is 1.12 or
    // more and meets the cap whatever was drawn.
    EXPECT_LT(heavy->pitch, 0.5f * std::exp2(2.f / 12.f) + 1e-5f);
    EXPECT_FLOAT_EQ(heavy->volume, 1.f) << "twice the volume, held at full volume";
    sound.SoundSpeed(1.f);
    EXPECT_FLOAT_EQ(heavy->pitch, 1.f);

    struct Step {
        double wait;      // seconds after the play before
        float semitones;  // above the sound speed
    };
    // The window runs from the play before, not from the first of the row: 0.3 and 0.4 s add up to
    // more than 0.5 s, yet the pitch goes on rising. The fifth play stays at the limit of 3 steps,
    // and the wait of 0.6 s starts the row afresh.
    const Step steps[] = {{1.0, 0.f}, {0.3, 1.f}, {0.4, 2.f}, {0.2, 3.f},
                          {0.2, 3.f}, {0.6, 0.f}, {0.1, 1.f}};
    for (const Step& s : steps) {
        world.RunFor(s.wait);
        SCOPED_TRACE(engine::Time::Now());
        // "Break" is busy for 1 s, so the second play falls on another copy; the rise belongs to
        // the clip, not to one copy.
        engine::AudioSource* copy = sound.PlayVaried("Break");
        EXPECT_NEAR(copy->pitch, std::exp2(s.semitones / 12.f), 1e-5f);
        EXPECT_FLOAT_EQ(copy->volume, 1.f) << "no volume spread authored";
    }
    // An unknown name gives null, so a caller must check the result before using it.
    EXPECT_EQ(sound.PlayVaried("Nothing"), nullptr);
}

}  // namespace
