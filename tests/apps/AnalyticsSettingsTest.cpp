// The data folder's analytics.json: what it may say, and the file and field
// named when it says something else or is not a file of settings at all.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "apps/common/SessionAnalytics.h"
#include "tests/support/Process.h"

namespace {

TEST(AnalyticsSettingsTest, EachSettingIsCheckedAndAFaultNamesFileAndField) {
    struct Case {
        const char* text;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {R"({"url":"http://127.0.0.1:9/v1/events","key":"k","drainSeconds":5})", ""},
        {R"({})", ""},
        {R"([1])", "expected a JSON object like"},
        {R"({"url":"collector.example/v1"})",
         "field 'url': expected an http:// or https:// address"},
        {R"({"url":"http://h","key":7})", "field 'key': expected the ingest key as text"},
        {R"({"drainSeconds":-1})", "field 'drainSeconds': expected seconds from 0 to 60"},
        {R"({"uri":"http://h"})", "field 'uri': not a setting (url, key, drainSeconds)"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        dir.Write("analytics.json", c.text);
        app::AnalyticsSettings settings;
        std::string error;
        const bool read = app::ReadAnalyticsSettings(dir.File("analytics.json"), settings, error);
        EXPECT_EQ(read, std::string(c.error).empty()) << c.text;
        if (read)
            continue;
        EXPECT_EQ(error.rfind("'" + dir.File("analytics.json") + "': ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    app::AnalyticsSettings none;
    std::string error;
    EXPECT_TRUE(app::ReadAnalyticsSettings("/no/such/analytics.json", none, error));
    EXPECT_TRUE(none.url.empty());
}

// The data folder's other side file: what is not a small regular file is refused
// before it is read (a FIFO would block the game's start), and so is JSON nested
// past the engine's reader's limit.
TEST(AnalyticsSettingsTest, WhatIsNotASmallFileOfSettingsIsRefusedUnread) {
    testing_support::TempDir dir;
    const std::string file = dir.File("analytics.json");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string error;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "' is not a regular file (a FIFO, a socket or a device)"},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "' is a folder, not a file"},
        {"a large file", [&] { dir.Write("analytics.json", std::string(100000, ' ') + "{}"); },
         "' is larger than 65536 bytes, the most it may hold"},
        {"deep JSON",
         [&] { dir.Write("analytics.json", std::string(100, '[') + std::string(100, ']')); },
         "values nest deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(file);
        c.make();
        app::AnalyticsSettings settings;
        std::string error;
        EXPECT_FALSE(app::ReadAnalyticsSettings(file, settings, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
