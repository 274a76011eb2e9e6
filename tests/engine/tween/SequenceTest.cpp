/*
 * Checks how tweens behave once they are joined into a sequence, by stepping a test world through
 * game time and comparing x positions. The tests create named objects, join moves into a sequence,
 * advance the clock and read the positions back. A sequence takes joins until its first update, so
 * whether a join comes before or after the first run decides its outcome. Handles show that a
 * sequence has ended, because they then read as null.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Ease;
using engine::Tweens;
using testing_support::World;

// An eighth is exact in binary, so delays such as 0.25 and 0.5 end exactly on a step.
constexpr float kStep = 0.125f;

class SequenceTest : public ::testing::Test {
protected:
    engine::Transform& NewTransform(const char* name) {
        return world.scene.CreateObject(name).GetTransform();
    }
    static float X(const engine::Transform& t) { return t.LocalPosition().x; }
    // Linear over one second: from 0, x is the target times the seconds since the delay ended.
    engine::Tween& MoveX(engine::Transform& t, float to, float delay = 0.f) {
        return Tweens::LocalMove(t, {to, 0, 0}, 1.f).SetEase(Ease::Linear).SetDelay(delay);
    }
    void Run(double seconds) { world.RunUntil(world.runtime.Now() + seconds, kStep); }

    World world;
};

TEST_F(SequenceTest, JoinedTweensStartAtThePreviousStartPlusTheirOwnDelay) {
    engine::Transform& a = NewTransform("A");
    engine::Transform& b = NewTransform("B");
    engine::Transform& c = NewTransform("C");
    engine::Sequence& seq = Tweens::NewSequence(world.scene);
    EXPECT_TRUE(seq.Join(MoveX(a, 8, 0.5f)));   // starts at 0.5
    EXPECT_TRUE(seq.Join(MoveX(b, 8, 0.25f)));  // 0.5 + 0.25
    EXPECT_TRUE(seq.Join(MoveX(c, 8)));         // with b
    // At 0.75 a has moved for 0.25 s, 0.25 * 8 = 2, while b and c are only just starting.
    Run(0.75);
    EXPECT_FLOAT_EQ(X(a), 2.f);
    EXPECT_FLOAT_EQ(X(b), 0.f);
    EXPECT_FLOAT_EQ(X(c), 0.f);
    Run(0.25);
    EXPECT_FLOAT_EQ(X(a), 4.f);
    EXPECT_FLOAT_EQ(X(b), 2.f);
    EXPECT_FLOAT_EQ(X(c), 2.f);
}

TEST_F(SequenceTest, AnEndlessLoopCountPlaysOnceWhenNestedAndTheSequenceThenEnds) {
    engine::Transform& t = NewTransform("T");
    engine::SequenceHandle seq = Tweens::NewSequence(world.scene);
    int completions = 0;
    // Nested, -1 counts as a single loop; a tween without end would leave the sequence no end
    // either.
    seq.Get()->Join(MoveX(t, 4).SetLoops(-1).OnComplete([&] { ++completions; }));
    Run(1.5);
    EXPECT_FLOAT_EQ(X(t), 4.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq) << "a sequence ends once its tweens have played out";
}

TEST_F(SequenceTest, AfterTheFirstUpdateAJoinIsRefusedAndTheTweenRunsOnItsOwn) {
    engine::Transform& first = NewTransform("First");
    engine::Transform& late = NewTransform("Late");
    engine::Sequence& seq = Tweens::NewSequence(world.scene);
    seq.Join(Tweens::LocalMove(first, {1, 0, 0}, 10.f));
    engine::SequenceHandle handle = seq;
    Run(0.125);
    engine::Tween& tween = MoveX(late, 8, 0.25f).SetLoops(-1, engine::LoopType::Restart);
    EXPECT_FALSE(handle.Get()->Join(tween));
    Run(0.5);
    EXPECT_FLOAT_EQ(X(late), 2.f) << "its own delay of 0.25, then a quarter of its first loop";
    // 1.5 s in all, less the delay of 0.25, is 1.25 loops; restarting puts x back at 0.25 * 8 = 2.
    Run(1.0);
    EXPECT_FLOAT_EQ(X(late), 2.f) << "and its own endless loops";
    EXPECT_EQ(Tweens::Kill(late), 1) << "a tween on its own can be killed by target";
}

TEST_F(SequenceTest, AnEmptySequenceIsDiscardedAtItsFirstUpdate) {
    engine::Transform& t = NewTransform("T");
    engine::SequenceHandle seq = Tweens::NewSequence(world.scene);
    EXPECT_TRUE(seq);
    Run(0.125);
    EXPECT_FALSE(seq);
    engine::TweenHandle tween = MoveX(t, 8);
    EXPECT_EQ(seq.Get(), nullptr) << "nothing left to join into: the tween stays on its own";
    Run(0.5);
    EXPECT_FLOAT_EQ(X(t), 4.f);
    EXPECT_TRUE(tween);
}

TEST_F(SequenceTest, CompleteJumpsNestedTweensToTheirEndsAndLeavesTweensOnTheirOwn) {
    engine::Transform& playing = NewTransform("Playing");
    engine::Transform& waiting = NewTransform("Waiting");
    engine::Transform& alone = NewTransform("Alone");
    engine::Sequence& seq = Tweens::NewSequence(world.scene);
    int completions = 0;
    seq.Join(MoveX(playing, 8).SetLoops(2, engine::LoopType::Incremental));
    seq.Join(MoveX(waiting, 8, 5.f).OnComplete([&] { ++completions; }));
    engine::SequenceHandle handle = seq;
    MoveX(alone, 8);
    Run(0.25);
    EXPECT_EQ(Tweens::Kill(playing), 0) << "killing by target does not reach nested tweens";
    // The 5 s delay has not ended, so this tween has not started. Completing must still land it on
    // 8, wherever the object stands by then.
    waiting.SetLocalPosition({1, 0, 0});
    handle.Get()->Complete();
    EXPECT_FLOAT_EQ(X(playing), 16.f) << "the end of its last loop";
    EXPECT_FLOAT_EQ(X(waiting), 8.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle);
    EXPECT_FLOAT_EQ(X(alone), 2.f);
    Run(0.25);
    EXPECT_FLOAT_EQ(X(alone), 4.f);
    EXPECT_FLOAT_EQ(X(waiting), 8.f) << "completed tweens stay at their ends";
}

TEST_F(SequenceTest, CompletingBeforeTheFirstUpdateReadsStartValuesFirst) {
    engine::Transform& t = NewTransform("T");
    t.SetLocalPosition({2, 0, 0});
    engine::Sequence& seq = Tweens::NewSequence(world.scene);
    // The start value 2 makes each loop +4. Had it been left at 0, each loop would be +6 and the
    // end 18.
    seq.Join(Tweens::LocalMove(t, {6, 0, 0}, 1.f).SetLoops(3, engine::LoopType::Incremental));
    seq.Complete();
    EXPECT_FLOAT_EQ(X(t), 14.f) << "start 2, three loops of +4";
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
