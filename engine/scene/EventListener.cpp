/*
 * Keeps a table of named events and connects listeners to them through type-erased subscribe and
 * unsubscribe functions. A name's position in the table is the value stored in a listener's event
 * field, so entries are appended and keep their place. Enabling subscribes by that index and
 * disabling undoes it.
 */
#include "engine/scene/EventListener.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// The process-wide table of named class-wide events. Names live in a deque so
// the string views of the enumeration entries stay valid as it grows.
struct SourceTable {
    std::deque<std::string> names;
    std::vector<EnumEntry> entries;
    std::vector<detail::ClassEventSource> sources;
    EnumInfo info{"class-wide event", nullptr, 0};
};

// Built on first use, so registration works even during static initialization.
SourceTable& Table() {
    static SourceTable table;
    return table;
}

}  // namespace

void EventListener::AddSource(std::string_view name, const detail::ClassEventSource& source) {
    SourceTable& table = Table();
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        if (table.names[i] != name)
            continue;
        if (table.sources[i].event != source.event)
            Log::Error("the class-wide event name '" + std::string(name) +
                       "' is taken by another event; the first stays");
        return;
    }
    table.names.emplace_back(name);
    table.sources.push_back(source);
    table.entries.push_back(
        EnumEntry{table.names.back(), static_cast<std::int32_t>(table.sources.size() - 1)});
    // The push may have moved the entries to new memory, so the published pointer and count are
    // refreshed after it.
    table.info.entries = table.entries.data();
    table.info.count = table.entries.size();
}

const EnumInfo& EventListener::EventNames() {
    return Table().info;
}

void EventListener::Reflect(FieldVisitor& v) {
    v.Enum("event", event, EventNames());
    v.Field("response", response);
}

void EventListener::Validate(ValidationReport& report) const {
    if (EventNames().FindValue(event) == nullptr)
        report.Error("event", "must name a class-wide event");
}

void EventListener::OnEnable() {
    const auto& sources = Table().sources;
    if (event < 0 || static_cast<std::size_t>(event) >= sources.size())
        return;
    // Remembered separately so that OnDisable leaves the event actually joined, even if the event
    // field changes in between; -1 makes OnDisable do nothing.
    subscribed_ = event;
    const detail::ClassEventSource& source = sources[static_cast<std::size_t>(event)];
    source.subscribe(source.event, *this);
}

void EventListener::OnDisable() {
    if (subscribed_ < 0)
        return;
    const detail::ClassEventSource& source = Table().sources[static_cast<std::size_t>(subscribed_)];
    source.unsubscribe(source.event, *this);
    subscribed_ = -1;
}

}  // namespace engine
