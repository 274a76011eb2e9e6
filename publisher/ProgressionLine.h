// One progression report as a line of JSON, written and read.
//
// The SDK writes {"status":"Start","progression":"Level_0","score":0}; a line
// that leaves the device through the outbox also names the player and its
// number in the player's sequence:
//   {"player":"3f2a...","seq":7,"status":"Fail","progression":"Level_3","score":0}
// (members in that order, the player a 32-digit lowercase hex id).
//
// Reading checks what every reader of these lines needs: one JSON object with
// no repeated member, "status" one of "Start", "Complete" and "Fail", a text
// "progression", a whole "score", a non-empty text "player" and a whole "seq"
// of 0 or more when they are there. The level number is N of "Level_N" (digits
// only) when it fits in 64 bits; a "Level_" whose digits do not fit is an error,
// any other progression has none. The strict rules (the collector's) also want
// every member of an outbox line and no other, a progression "Level_N" without
// leading zeros, a score within 32 bits and a player id as the outbox makes it.
// A refusal names the field and what was expected.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/PublisherSdk.h"

namespace publisher {

struct ProgressionLine {
    ProgressionStatus status = ProgressionStatus::Undefined;
    std::string progression;
    std::optional<std::int64_t> level;  // N of "Level_N"
    std::optional<std::int64_t> score;
    std::optional<std::string> player;
    std::optional<std::int64_t> seq;
};

enum class LineRules {
    Lenient,  // the funnel: "player", "seq" and "score" optional, other members ignored
    Strict,   // the collector: an outbox line exactly
};

// The line, or nothing with `why` set ("field 'status': expected ...").
std::optional<ProgressionLine> ReadProgressionLine(std::string_view text, LineRules rules,
                                                   std::string& why);

// The SDK's line for one report.
std::string ProgressionLineText(ProgressionStatus status, std::string_view progression, int score);
// The same report as the outbox sends it.
std::string OutboxLineText(std::string_view player, std::int64_t seq, ProgressionStatus status,
                           std::string_view progression, int score);

// Whether `id` looks like the ids the outbox makes: 32 lowercase hex digits.
bool IsPlayerId(std::string_view id);

}  // namespace publisher
