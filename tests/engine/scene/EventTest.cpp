/*
 * Checks how an event keeps and calls its listeners: subscription order, changes made during a
 * raise, and filtering by the session bound when subscribing and raising. Listeners append to a
 * shared trace or add to a counter, so both the order and the number of calls can be compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Event.h"

namespace {

struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    void OnValue(int v) { trace->push_back(name + std::to_string(v)); }
};

TEST(EventTest, ListenersRunInOrderAndUnsubscribeRemovesTheLastOccurrence) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"};
    Listener b{&trace, "b"};
    engine::Event<int> e;
    e.Raise(0);  // no listener: nothing to check first
    e.Subscribe<&Listener::OnValue>(&a);
    e.Subscribe<&Listener::OnValue>(&b);
    e.Subscribe<&Listener::OnValue>(&a);
    e.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b1", "a1"}));
    trace.clear();
    // The subscriptions are a, b, a; dropping the last a leaves a, b, whereas dropping the first
    // would leave b, a.
    e.Unsubscribe<&Listener::OnValue>(&a);
    e.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a2", "b2"}));
}

TEST(EventTest, ARaiseCallsTheSetCurrentWhenItStarted) {
    engine::Event<> e;
    int calls = 0;
    engine::Event<>::Token second = 0;
    // The token is captured by reference because it is assigned only after this listener is
    // subscribed. First raise: 1 + 10 = 11. Second raise: 1 from this listener and 100 from the
    // one added during the first, with the one added just now still waiting.
    e.Subscribe([&] {
        ++calls;
        e.Unsubscribe(second);
        e.Subscribe([&] { calls += 100; });
    });
    second = e.Subscribe([&] { calls += 10; });
    e.Raise();
    EXPECT_EQ(calls, 11) << "removed listener still called, added one not yet";
    calls = 0;
    e.Raise();
    EXPECT_EQ(calls, 101) << "the second raise sees the new set";
}

// A class-wide event in two sessions: a listener subscribed in one hears that
// session's raises (and those made outside any session); one subscribed outside
// any session hears them all.
TEST(EventTest, AListenerHearsTheSessionItSubscribedIn) {
    std::vector<std::string> trace;
    Listener inA{&trace, "a"};
    Listener inB{&trace, "b"};
    Listener outside{&trace, "o"};
    engine::SessionContext a;
    engine::SessionContext b;
    engine::Event<int> e;
    e.Subscribe<&Listener::OnValue>(&outside);
    {
        const engine::ContextScope bound(a);
        e.Subscribe<&Listener::OnValue>(&inA);
    }
    {
        const engine::ContextScope bound(b);
        e.Subscribe<&Listener::OnValue>(&inB);
    }
    const struct {
        engine::SessionContext* raisedIn;
        std::vector<std::string> heard;
    } cases[] = {
        {&a, {"o1", "a1"}},
        {&b, {"o1", "b1"}},
        {nullptr, {"o1", "a1", "b1"}},
    };
    for (const auto& c : cases) {
        trace.clear();
        // An optional lets the null case raise with no session bound, and the scope ends with each
        // iteration so that no binding leaks into the next case.
        std::optional<engine::ContextScope> bound;
        if (c.raisedIn != nullptr)
            bound.emplace(*c.raisedIn);
        e.Raise(1);
        EXPECT_EQ(trace, c.heard);
    }
}

}  // namespace
