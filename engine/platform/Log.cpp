/*
 * Turns log calls into LogEntry values and hands them to the sink kept in the current session's
 * context. Info, Warning and Error all go through Write, which copies the text and the context's
 * name, so a sink may keep an entry after the caller's strings are gone. Sessions that installed
 * no sink share one stdout sink.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/context/SessionContext.h"

namespace engine {
namespace {

class StdoutSink : public LogSink {
public:
    void Write(const LogEntry& entry) override {
        const std::string line = FormatLogLine(entry);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed per entry, so a line is not left in the stdio buffer if the process crashes
        // next.
        std::fflush(stdout);
    }
};

StdoutSink g_stdout;

struct SessionLog {
    LogSink* sink = &g_stdout;
};
// Gives the slot itself, not a copy of the pointer, so SetSink can assign through it.
LogSink*& Sink() {
    return SessionContext::Current().Get<SessionLog>().sink;
}

std::string_view LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

std::string FormatLogLine(const LogEntry& entry) {
    std::string line = "[";
    line += LevelName(entry.level);
    line += "] ";
    line += entry.text;
    if (entry.hasContext) {
        line += " (context: ";
        line += entry.context;
        line += ")";
    }
    return line;
}

void Log::Info(std::string_view text, const LogContext* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const LogContext* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const LogContext* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const LogContext* context) {
    LogEntry entry;
    entry.level = level;
    entry.text = std::string(text);
    if (context != nullptr) {
        entry.hasContext = true;
        entry.context = std::string(context->LogName());
    }
    Sink()->Write(entry);
}

// The slot never becomes null, which is why Write calls through it unchecked. The returned pointer
// may be the stdout sink and can be passed back here to restore it.
LogSink* Log::SetSink(LogSink* sink) {
    LogSink*& current = Sink();
    LogSink* previous = current;
    current = sink != nullptr ? sink : &g_stdout;
    return previous;
}

std::vector<std::string> MemoryLogSink::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const LogEntry& e : entries)
        lines.push_back(FormatLogLine(e));
    return lines;
}

bool MemoryLogSink::Contains(std::string_view line) const {
    return Count(line) > 0;
}

// Compares whole formatted lines: "[error] x" matches an error entry "x", while "x" alone does
// not.
std::size_t MemoryLogSink::Count(std::string_view line) const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [&](const LogEntry& e) { return FormatLogLine(e) == line; }));
}

ScopedLogCapture::ScopedLogCapture()
    : context_(SessionContext::Current()), previous_(Log::SetSink(&sink)) {}
ScopedLogCapture::~ScopedLogCapture() {
    // Another session may be current by now; without rebinding, previous_ would land in that
    // session's slot.
    const ContextScope bound(context_);
    Log::SetSink(previous_);
}

}  // namespace engine
