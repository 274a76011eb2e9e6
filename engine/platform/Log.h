// The platform log: info, warning and error lines with an optional context object.
//
// Entries go to the current session's sink (kept in its context,
// SessionContext.h): standard output unless the app or a test installs another.
// Each entry is formatted as "[info] TEXT", "[warning] TEXT" or "[error] TEXT",
// followed by " (context: NAME)" when a context is given. Single-threaded like
// the rest of the frame loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SessionContext;

enum class LogLevel { Info, Warning, Error };

// Anything that can be named as the context of a log entry.
class LogContext {
public:
    virtual std::string_view LogName() const = 0;

protected:
    ~LogContext() = default;
};

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // empty when no context was given
    bool hasContext = false;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

std::string FormatLogLine(const LogEntry& entry);

class Log {
public:
    static void Info(std::string_view text, const LogContext* context = nullptr);
    static void Warning(std::string_view text, const LogContext* context = nullptr);
    static void Error(std::string_view text, const LogContext* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const LogContext* context);

    // Installs the current session's sink; nullptr restores standard output.
    // Returns the previous sink.
    static LogSink* SetSink(LogSink* sink);
};

// Keeps every entry in memory; for tests and tools that inspect the log.
class MemoryLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view line) const;
    std::size_t Count(std::string_view line) const;

    std::vector<LogEntry> entries;
};

// Installs a MemoryLogSink as the current session's sink for its lifetime and
// restores that session's previous sink after.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    MemoryLogSink sink;

private:
    SessionContext& context_;
    LogSink* previous_;
};

}  // namespace engine
