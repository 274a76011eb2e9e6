/*
 * Feeds press, move, release and cancel calls from several pointer ids into a SinglePointer and
 * checks what Input then reports to a game. A test first makes its calls, then takes one frame
 * through Frame(), so everything called between two frames shows up together in the later one. The
 * pointer keeps its owner from frame to frame, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "apps/common/SinglePointer.h"
#include "engine/context/SessionContext.h"
#include "engine/input/Input.h"

namespace {

using app::SinglePointer;
using engine::Input;
using engine::Vec2;

// What the game reads in one frame.
struct FrameState {
    bool held;
    bool down;
    bool up;
    Vec2 position;
    bool operator==(const FrameState&) const = default;
};

// BeginFrame takes in the calls made since the last frame, so it must come before the reads. The
// down and up edges last one frame, so a call whose result is dropped still clears the edges of
// earlier calls.
FrameState Frame() {
    Input::BeginFrame();
    return {Input::PointerHeld(), Input::PointerWentDown(), Input::PointerWentUp(),
            Input::PointerPosition()};
}

class SinglePointerTest : public ::testing::Test {
protected:
    engine::SessionContext context;  // the test's own pointer
    // Members are built in this order and destroyed in reverse: the context exists before the
    // scope binds it, and the pointer is gone before the scope ends.
    engine::ContextScope bound{context};
    SinglePointer pointer;
};

TEST_F(SinglePointerTest, TheFirstTouchOwnsThePointerUntilItGoesUp) {
    constexpr long first = 7;
    constexpr long second = 8;
    struct Step {
        std::function<void(SinglePointer&)> act;
        FrameState expected;
        const char* what;
    };
    // The steps share one pointer and each takes one frame, so an expectation depends on the steps
    // before it. In step two, for instance, down is false because the first press's edge was used
    // up by step one.
    const std::vector<Step> steps = {
        {[](SinglePointer& p) {
             p.Press(first, {100, 200});
         },
         {true, true, false, {100, 200}},
         "the first finger presses"},
        {[](SinglePointer& p) {
             p.Press(second, {400, 50});
         },
         {true, false, false, {100, 200}},
         "a second finger is ignored"},
        {[](SinglePointer& p) {
             p.Move(second, {420, 60});
             p.Move(first, {150, 210});
         },
         {true, false, false, {150, 210}},
         "only the first finger's moves count"},
        {[](SinglePointer& p) {
             p.Release(second, {420, 60});
         },
         {true, false, false, {150, 210}},
         "the second finger lifting does not release"},
        {[](SinglePointer& p) {
             // The release carries its own position: the frame shows {160, 220}, not the {150,
             // 210} of the last move.
             p.Release(first, {160, 220});
         },
         {false, false, true, {160, 220}},
         "the first finger lifting does"},
        {[](SinglePointer& p) {
             p.Press(second, {300, 300});
         },
         {true, true, false, {300, 300}},
         "then a new press takes the free pointer"},
    };
    for (const Step& step : steps) {
        step.act(pointer);
        EXPECT_EQ(Frame(), step.expected) << step.what;
    }
}

TEST_F(SinglePointerTest, AFingerRestingWhenTheOwnerLiftsDoesNotTakeOver) {
    pointer.Press(1, {10, 10});
    pointer.Press(2, {500, 500});
    pointer.Release(1, {10, 10});
    // Uses up the edges of finger 1's press and release, so an edge in the frame checked below
    // could come only from finger 2.
    Frame();
    pointer.Move(2, {520, 520});
    pointer.Release(2, {520, 520});
    EXPECT_EQ(Frame(), (FrameState{false, false, false, {10, 10}}));
    EXPECT_FALSE(pointer.Owner().has_value());
}

TEST_F(SinglePointerTest, ATapWithinOneFrameGivesBothEdges) {
    pointer.Press(3, {270, 480});
    // No frame lies between press and release, so held shows the final state while both edges are
    // kept.
    pointer.Release(3, {270, 480});
    EXPECT_EQ(Frame(), (FrameState{false, true, true, {270, 480}}));
}

TEST_F(SinglePointerTest, TheMouseHoversTheFreePointerButNotAHeldTouch) {
    pointer.Move(SinglePointer::kMouse, {50, 60});
    EXPECT_EQ(Frame(), (FrameState{false, false, false, {50, 60}})) << "hover moves it";
    pointer.Press(4, {200, 200});
    pointer.Move(SinglePointer::kMouse, {10, 10});
    pointer.Press(SinglePointer::kMouse, {10, 10});
    pointer.Release(SinglePointer::kMouse, {10, 10});
    EXPECT_EQ(Frame(), (FrameState{true, true, false, {200, 200}}))
        << "a touch holds it: the mouse changes nothing";
    pointer.Release(4, {210, 200});
    pointer.Press(SinglePointer::kMouse, {30, 40});
    // The position is that of the later call, the mouse's press at {30, 40}, not the touch's
    // release at {210, 200}.
    EXPECT_EQ(Frame(), (FrameState{true, true, true, {30, 40}}))
        << "the touch's release and the mouse's press in one frame: both edges, held";
    EXPECT_EQ(pointer.Owner(), SinglePointer::kMouse);
}

// The game paused with a finger down (the phone turned, another tab took the
// game): the finger lifts where it last was, and a new press owns the pointer.
TEST_F(SinglePointerTest, ACancelLiftsTheOwnerWhereItLastWas) {
    pointer.Cancel();
    EXPECT_EQ(Frame(), (FrameState{false, false, false, {0, 0}})) << "nothing down, nothing sent";
    pointer.Press(1, {100, 100});
    pointer.Move(1, {140, 120});
    pointer.Move(2, {900, 900});  // another finger's moves are not the owner's
    // Uses up the down edge of finger 1's press, so the frame after the cancel shows the up edge
    // alone.
    Frame();
    pointer.Cancel();
    EXPECT_EQ(Frame(), (FrameState{false, false, true, {140, 120}}));
    EXPECT_FALSE(pointer.Owner().has_value());
    pointer.Release(1, {150, 120});  // the lifted finger's own end comes later: nothing
    pointer.Press(2, {300, 300});
    EXPECT_EQ(Frame(), (FrameState{true, true, false, {300, 300}}));
}

}  // namespace
