/*
 * Exercises the order in which an event calls its listeners and what a change to the listener list
 * does, whether made between raises or from inside one.
 */
#include <gtest/gtest.h>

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
    // The list is a, b, a here. Taking out the later a leaves a2 before b2; removing the earlier
    // one would give b2, a2.
    e.Unsubscribe<&Listener::OnValue>(&a);
    e.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a2", "b2"}));
}

TEST(EventTest, ARaiseCallsTheSetCurrentWhenItStarted) {
    engine::Event<> e;
    int calls = 0;
    engine::Event<>::Token second = 0;
    e.Subscribe([&] {
        ++calls;
        // On the second raise this token is already gone, so unsubscribing it again has to be
        // harmless.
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

}  // namespace
