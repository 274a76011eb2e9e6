/*
 * Checks that engine state is held per session context and that the static facades follow
 * whichever context is current. The first test covers slots made on demand by type and destroyed
 * with their context; the second covers how nested and overlapping scopes choose the current
 * context. The last drives a table of facades through one set of steps: record each session's
 * answer alone in a fresh context, set both sessions, then read both back and compare. Sinks,
 * stores and backends live outside the contexts, which are only pointed at them.
 */
#include "engine/context/SessionContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"

namespace {

struct Counter {
    int value = 0;
};

// Null except while the first test watches destruction, since it points at a vector local to that
// test.
std::vector<std::string>* g_goneLog = nullptr;

// The letter is a template argument, so 'x', 'y' and 'z' are three distinct types and each gets
// its own slot.
template <char Name>
struct Noted {
    ~Noted() {
        if (g_goneLog != nullptr)
            g_goneLog->push_back(std::string(1, Name));
    }
};

TEST(SessionContextTest, EachContextHasItsOwnSlotsMadeOnceAndGoneLastMadeFirst) {
    engine::SessionContext a;
    engine::SessionContext b;
    a.Get<Counter>().value = 3;
    EXPECT_EQ(b.Get<Counter>().value, 0);
    ++a.Get<Counter>().value;
    EXPECT_EQ(&a.Get<Counter>(), &a.Get<Counter>());
    EXPECT_EQ(a.Get<Counter>().value, 4);

    std::vector<std::string> gone;
    g_goneLog = &gone;
    {
        engine::SessionContext c;
        c.Get<Noted<'x'>>();
        c.Get<Noted<'y'>>();
        // Asking for x again must find the existing slot. The making order stays x, y, z, so
        // destruction logs z, y, x with x only once.
        c.Get<Noted<'x'>>();
        c.Get<Noted<'z'>>();
    }
    g_goneLog = nullptr;
    EXPECT_EQ(gone, (std::vector<std::string>{"z", "y", "x"}));
}

TEST(SessionContextTest, ScopesMakeTheirContextCurrentAndLeaveInAnyOrder) {
    engine::SessionContext& process = engine::SessionContext::Current();
    engine::SessionContext a;
    engine::SessionContext b;
    engine::SessionContext c;
    {
        engine::ContextScope inA(a);
        EXPECT_EQ(&engine::SessionContext::Current(), &a);
        {
            engine::ContextScope inB(b);
            EXPECT_EQ(&engine::SessionContext::Current(), &b);
        }
        EXPECT_EQ(&engine::SessionContext::Current(), &a);
    }
    EXPECT_EQ(&engine::SessionContext::Current(), &process);

    // A session made first and destroyed first while a later one lives.
    auto first = std::make_unique<engine::ContextScope>(a);
    auto second = std::make_unique<engine::ContextScope>(b);
    auto third = std::make_unique<engine::ContextScope>(c);
    // The middle scope ends while a later one is current, so c must stay current.
    second.reset();
    EXPECT_EQ(&engine::SessionContext::Current(), &c);
    first.reset();
    EXPECT_EQ(&engine::SessionContext::Current(), &c);
    // Scope b was current when this one was made but has since ended, so going back must skip both
    // b and a and land on the process context.
    third.reset();
    EXPECT_EQ(&engine::SessionContext::Current(), &process);
}

// Each facade of the engine reads and writes the current session's state: what
// one session sets, the other does not see, whatever order they run in.
TEST(SessionContextTest, EveryFacadeKeepsEachSessionsOwnState) {
    engine::MemoryLogSink sinks[2];
    engine::MemoryStore stores[2];
    struct Silent final : engine::AudioBackend {
        void Started(engine::AudioSource&) override {}
        void Stopped(engine::AudioSource&) override {}
    } backends[2];
    struct Facade {
        const char* name;
        std::function<void(int)> set;  // session 0 or 1 sets its own value
        std::function<std::string()> read;
    };
    const std::vector<Facade> facades = {
        {"time", [](int i) { engine::Time::SetFrame(10.0 * (i + 1), 0.5f, 7u + i); },
         [] {
             return std::to_string(engine::Time::Now()) + "/" +
                    std::to_string(engine::Time::FrameCount());
         }},
        {"pointer",
         [](int i) {
             if (i == 0)
                 engine::Input::Queue({engine::PointerEventKind::Down, {100.f, 200.f}});
             // Only session 0 queues a press; session 1 just begins a frame, so its expected
             // answer is that of an untouched pointer.
             engine::Input::BeginFrame();
         },
         [] {
             return std::to_string(engine::Input::PointerHeld()) + "/" +
                    std::to_string(engine::Input::PointerPosition().x);
         }},
        {"typed text",
         [](int i) {
             engine::TextInput::QueueCharacter(i == 0 ? U'a' : U'b');
             engine::TextInput::BeginFrame();
         },
         [] { return std::to_string(static_cast<int>(engine::TextInput::Frame()[0].character)); }},
        {"screen", [](int i) { engine::Screen::SetSize(100 + i, 200 + i); },
         [] { return std::to_string(engine::Screen::Width()); }},
        {"device",
         [](int i) { engine::Device::Set(engine::DeviceType::Handheld, "m", i ? "b" : "a"); },
         [] { return engine::Device::Name(); }},
        {"random", [](int i) { engine::Random::SetSeed(static_cast<std::uint64_t>(i + 1)); },
         [] { return std::to_string(engine::Random::Range(0, 1 << 30)); }},
        {"log", [&](int i) { engine::Log::SetSink(&sinks[i]); },
         [&] {
             // Reading also writes: the message lands in the current session's sink before both
             // are counted. With empty sinks, session 0 reads "1/0" and then session 1 reads
             // "1/1".
             engine::Log::Info("x");
             return std::to_string(sinks[0].entries.size()) + "/" +
                    std::to_string(sinks[1].entries.size());
         }},
        {"storage", [&](int i) { engine::Storage::SetCurrent(&stores[i]); },
         [&] { return std::to_string(&engine::Storage::Current() == &stores[0]); }},
        {"audio backend", [&](int i) { engine::AudioBackend::SetCurrent(&backends[i]); },
         [&] { return std::to_string(engine::AudioBackend::Current() == &backends[0]); }},
    };
    for (const Facade& f : facades) {
        engine::SessionContext sessions[2];
        std::string alone[2];
        for (int i = 0; i < 2; ++i) {
            engine::SessionContext fresh;
            const engine::ContextScope bound(fresh);
            f.set(i);
            alone[i] = f.read();
        }
        // The sinks outlive the contexts and still hold the entries from the solo runs; left in
        // place, they would shift the log counts.
        for (auto& sink : sinks)
            sink.entries.clear();
        // Session 0 sets last and is read first. If the screen size were shared, session 1 would
        // then read 100 instead of its own 101.
        for (int i : {1, 0}) {
            const engine::ContextScope bound(sessions[i]);
            f.set(i);
        }
        // Reads go in the same order as the solo runs, because the log's counts depend on who read
        // before.
        for (int i : {0, 1}) {
            const engine::ContextScope bound(sessions[i]);
            EXPECT_EQ(f.read(), alone[i]) << f.name << " in session " << i;
        }
    }
}

}  // namespace
