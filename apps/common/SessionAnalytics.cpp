/*
 * Sets up where a session's reports go and drives their sending. Start reads the settings file,
 * lets the options override address and key, then builds the outbox, the optional file sink and,
 * given an address, the sender that works from the outbox. Reports enter through the fan-out sink,
 * while Pump and the destructor's last loop advance the sender on one steady clock.
 */
#include "apps/common/SessionAnalytics.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "apps/common/GameSession.h"
#include "apps/common/LineFile.h"
#include "engine/content/JsonValues.h"
#include "engine/platform/FileBytes.h"
#include "engine/platform/Log.h"

namespace app {
namespace {

// analytics.json holds three settings: a file larger than this is not one.
constexpr std::size_t kMaxSettingsBytes = 64 << 10;

// Seconds from the steady clock's own epoch: fit for differences and deadlines, untouched by
// changes to the system time, but not a time of day.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The reports as lines of the events file.
class SessionAnalytics::FileSink final : public publisher::EventSink {
public:
    explicit FileSink(std::unique_ptr<LineFile> file) : file_(std::move(file)) {}
    void WriteLine(std::string_view line) override { file_->Write(line); }
    const LineFile& File() const { return *file_; }

private:
    std::unique_ptr<LineFile> file_;
};

bool IsCollectorUrl(const std::string& url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0 &&
            url.find_first_of(" \t\r\n") == std::string::npos && url[scheme.size()] != '/')
            return true;
    }
    return false;
}

// Fields are stored as they are met, so a failure part way can leave settings half changed and the
// caller must discard them, as Start does. A missing file is a success that leaves settings
// untouched.
bool ReadAnalyticsSettings(const std::string& file, AnalyticsSettings& settings,
                           std::string& error) {
    engine::FileReadResult read = engine::ReadFileBytes(file, kMaxSettingsBytes);
    if (read.status == engine::FileReadStatus::Missing)
        return true;
    if (read.status != engine::FileReadStatus::Read) {
        error = "'" + file + "' " + engine::DescribeFileProblem(read, kMaxSettingsBytes);
        return false;
    }
    engine::Json json;
    std::string why;
    if (!engine::ParseJson(read.bytes, json, why) || !json.is_object()) {
        error = "'" + file +
                "': expected a JSON object like {\"url\":\"http://...\",\"key\":\"...\"}" +
                (why.empty() ? std::string() : " (" + why + ")");
        return false;
    }
    for (const auto& [name, value] : json.items()) {
        const std::string where = "'" + file + "': field '" + name + "': ";
        if (name == "url") {
            if (!value.is_string() || !IsCollectorUrl(value.get<std::string>())) {
                error = where + "expected an http:// or https:// address";
                return false;
            }
            settings.url = value.get<std::string>();
        } else if (name == "key") {
            if (!value.is_string()) {
                error = where + "expected the ingest key as text";
                return false;
            }
            settings.key = value.get<std::string>();
        } else if (name == "drainSeconds") {
            // Both ends are allowed. With 0 the deadline has already come when the destructor
            // tests it, so its loop does not run.
            if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 60.0) {
                error = where + "expected seconds from 0 to 60";
                return false;
            }
            settings.drainSeconds = value.get<double>();
        } else {
            // An unknown name is refused and not skipped, so a misspelt setting gets reported.
            error = where + "not a setting (url, key, drainSeconds)";
            return false;
        }
    }
    return true;
}

std::unique_ptr<SessionAnalytics> SessionAnalytics::Start(const SessionOptions& options,
                                                          engine::KeyValueStore& store,
                                                          std::vector<std::string>& errors) {
    // The constructor is private and std::make_unique cannot reach it, hence the plain new.
    std::unique_ptr<SessionAnalytics> analytics(new SessionAnalytics);
    AnalyticsSettings settings;
    if (!options.dataDir.empty()) {
        std::string error;
        const std::string file =
            (std::filesystem::path(options.dataDir) / "analytics.json").string();
        if (!ReadAnalyticsSettings(file, settings, error)) {
            engine::Log::Error("analytics: " + error + "; the reports wait in the outbox");
            // Drops what was read before the error, so a good url followed by a bad key is not
            // used. The options can still give an address below.
            settings = AnalyticsSettings{};
        }
    }
    if (!options.analyticsUrl.empty())
        settings.url = options.analyticsUrl;
    if (!options.analyticsKey.empty())
        settings.key = options.analyticsKey;
    analytics->drainSeconds_ = settings.drainSeconds;

    analytics->outbox_ = std::make_unique<publisher::Outbox>(store, publisher::OutboxLimits{});
    analytics->sinks_.Add(analytics->outbox_.get());
    if (!options.eventsFile.empty()) {
        std::string error;
        auto file = LineFile::Open(options.eventsFile, "the events file", error);
        if (!file) {
            errors.push_back(error);
            // The half-built object is destroyed here; sender_ is still null, so the destructor
            // returns without waiting.
            return nullptr;
        }
        analytics->file_ = std::make_unique<FileSink>(std::move(file));
        analytics->sinks_.Add(analytics->file_.get());
    }
    if (!settings.url.empty()) {
        // Members are destroyed in reverse order of declaration, so sender_ goes before the outbox
        // it was given.
        analytics->sender_ = std::make_unique<publisher::OutboxSender>(
            *analytics->outbox_, MakeOutboxTransport(),
            publisher::SenderSettings{settings.url, settings.key});
    }
    return analytics;
}

std::string SessionAnalytics::LostLines() const {
    return file_ ? file_->File().LostLinesMessage() : std::string();
}

void SessionAnalytics::Pump() {
    if (sender_)
        sender_->Pump(SteadySeconds());
}

SessionAnalytics::~SessionAnalytics() {
    if (!sender_)
        return;
    const double deadline = SteadySeconds() + drainSeconds_;
    for (double now = SteadySeconds(); now < deadline; now = SteadySeconds()) {
        sender_->Pump(now);
        // Gives up early when the sender's next wait would reach the deadline. With 1 s to drain,
        // 0.4 s gone and a wait of 0.7 s, 1.1 is past 1, so the session ends without idling
        // through the last 0.6 s.
        if (sender_->Idle() || now + sender_->WaitBefore(now) >= deadline)
            break;
        // Keeps the loop from spinning on the processor between pumps.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace app
