#include "engine/context/SessionContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Counter {
    int value = 0;
};

std::vector<std::string>* g_goneLog = nullptr;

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
    second.reset();
    EXPECT_EQ(&engine::SessionContext::Current(), &c);
    first.reset();
    EXPECT_EQ(&engine::SessionContext::Current(), &c);
    third.reset();
    EXPECT_EQ(&engine::SessionContext::Current(), &process);
}

}  // namespace
