#include <gtest/gtest.h>

#include "engine/storage/RecordJson.h"
#include "engine/storage/SqliteStore.h"
#include "tests/support/Process.h"

namespace {

struct Record {
    std::int32_t level = 0;
    std::int32_t keys = 0;
    float speed = 1.5f;
    std::string name = "x";
    void Reflect(engine::FieldVisitor& v) {
        v.Field("level", level);
        v.Field("keys", keys);
        v.Field("speed", speed);
        v.Field("name", name);
    }
};

TEST(RecordJsonTest, WritesCompactMembersInDeclarationOrder) {
    Record r;
    r.level = 12;
    EXPECT_EQ(engine::RecordToJson(r), R"({"level":12,"keys":0,"speed":1.5,"name":"x"})");
}

TEST(RecordJsonTest, ReadsPresentMembersKeepsOthersAndRefusesWrongKinds) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t level;
        const char* error;
    };
    for (const Case c : {
             Case{R"({"level":5})", true, 5, ""},
             Case{R"({"level":5,"other":true})", true, 5, ""},
             Case{R"({"level":"5"})", false, 0, "member 'level' is not an integer"},
             Case{R"({"level":2.5})", false, 0, "member 'level' is not an integer"},
             Case{R"({"level":4294967296})", false, 0, "member 'level' does not fit in 32 bits"},
             Case{R"([1,2])", false, 0, "expected a JSON object, found an array of 2"},
         }) {
        Record r;
        r.keys = 2;
        std::string error;
        EXPECT_EQ(engine::RecordFromJson(c.text, r, error), c.ok) << c.text;
        EXPECT_EQ(r.level, c.level) << c.text;
        EXPECT_EQ(r.keys, 2) << "a failed or partial read keeps the rest: " << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    Record r;
    std::string error;
    EXPECT_FALSE(engine::RecordFromJson("{not json", r, error));
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;
}

TEST(SqliteStoreTest, ValuesSurviveReopeningTheFile) {
    testing_support::TempDir dir;
    const std::string file = dir.File("save.db");
    std::string error;
    {
        auto store = engine::SqliteStore::Open(file, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_FALSE(store->Get("PlayerData").has_value());
        EXPECT_TRUE(store->Set("PlayerData", "first"));
        EXPECT_TRUE(store->Set("PlayerData", "second"));
        EXPECT_TRUE(store->Set("Empty", ""));
    }
    auto store = engine::SqliteStore::Open(file, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Get("PlayerData"), "second");
    EXPECT_EQ(store->Get("Empty"), "") << "an empty value is an entry, not a missing one";
}

TEST(SqliteStoreTest, AnUnopenableFileIsAClearError) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_EQ(engine::SqliteStore::Open(dir.File("missing-folder/save.db"), error), nullptr);
    EXPECT_NE(error.find("missing-folder/save.db"), std::string::npos) << error;
}

}  // namespace
