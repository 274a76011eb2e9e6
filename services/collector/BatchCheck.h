// The collector's checks of one POSTed batch, before anything is written.
//
// A batch is the lines of one player's outbox (publisher/ProgressionLine.h,
// the strict rules), one a line, with the ingest key in "X-Ingest-Key" and the
// player's count of lines its full outbox dropped in "X-Outbox-Dropped". The
// key is checked first (401 when missing, 403 when wrong; compared in constant
// time and never echoed), then the sizes (413: the body's bytes, the number of
// lines), then each line (400 naming the line and the field: "line 3: field
// 'status': expected ..."). Every line must name the same player. Blank lines
// are passed over but counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "publisher/ProgressionLine.h"

namespace services {

struct CollectorLimits {
    std::size_t maxBodyBytes = 1 << 20;
    std::size_t maxLines = 2000;
    std::size_t maxLineBytes = 1024;
};

struct EventRow {
    std::int64_t seq = 0;
    publisher::ProgressionStatus status = publisher::ProgressionStatus::Undefined;
    std::int64_t level = 0;
    std::int32_t score = 0;
};

struct CheckedBatch {
    std::string player;
    std::vector<EventRow> rows;
    std::optional<std::int64_t> dropped;
};

struct Refusal {
    int status = 400;
    std::string message;
};

// Nothing when `given` (null: no header) is the key; `key` is never empty.
std::optional<Refusal> CheckIngestKey(const std::string* given, const std::string& key);

// The batch's rows, or why it is refused.
std::variant<CheckedBatch, Refusal> CheckBatch(std::string_view body,
                                               const std::string* droppedHeader,
                                               const CollectorLimits& limits);

}  // namespace services
