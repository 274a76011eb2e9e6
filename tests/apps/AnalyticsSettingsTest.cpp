// The data folder's analytics.json: what it may say, and the file and field
// named when it says something else.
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

}  // namespace
