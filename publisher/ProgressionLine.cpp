/*
 * Turns one line of JSON into a checked ProgressionLine, and writes such lines from plain values.
 * ReadProgressionLine parses the text and then takes the members one after another, so the first
 * one to break a rule ends the reading and is the one named in `why`. Some helpers word the
 * refusal themselves; others hand back an empty optional and leave the wording to their caller. No
 * state is kept between calls, and a partly filled line is never returned.
 */
#include "publisher/ProgressionLine.h"

#include <charconv>
#include <limits>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace publisher {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kLevelPrefix = "Level_";

// The object of `text` with no member repeated at any depth, or nothing with `why` set.
std::optional<Json> ParseObject(std::string_view text, std::string& why) {
    // The parser by itself accepts a repeated member and keeps one value, so names are tracked
    // while it runs. Each open object has its own set: {"a":{"a":1}} passes because the inner "a"
    // goes into a new set, while the second insert for {"a":1,"a":2} fails.
    std::vector<std::set<std::string, std::less<>>> open;  // the member names of each open object
    std::string repeated;
    const Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            open.pop_back();
        } else if (event == Json::parse_event_t::key && !open.empty() && repeated.empty() &&
                   !open.back().insert(parsed.get<std::string>()).second) {
            repeated = parsed.get<std::string>();
        }
        // True keeps the value: the callback only watches, and a repeat is judged after the syntax
        // is known to be good.
        return true;
    };
    // With exceptions off, bad syntax yields a discarded value instead of a throw.
    Json json = Json::parse(text, callback, false);
    if (json.is_discarded() || !json.is_object()) {
        why = "expected a JSON object";
        return std::nullopt;
    }
    if (!repeated.empty()) {
        why = "field '" + repeated + "': given twice";
        return std::nullopt;
    }
    return json;
}

// Returns false in every case, so a check can end with `return lenient || Refuse(...)`: the
// lenient side succeeds with `why` untouched, the strict side fails with it set.
bool Refuse(std::string& why, std::string_view field, std::string_view expected) {
    why = "field '" + std::string(field) + "': expected " + std::string(expected);
    return false;
}

// The level of "Level_N": nothing for another progression; false when the digits do not fit.
bool ReadLevel(const std::string& progression, LineRules rules, std::optional<std::int64_t>& level,
               std::string& why) {
    constexpr std::string_view kExpected = "\"Level_\" and a level number, like \"Level_0\"";
    // The size must exceed the prefix, not just equal it, so that a character exists at the index
    // read next.
    const bool named = progression.size() > kLevelPrefix.size() &&
                       progression.compare(0, kLevelPrefix.size(), kLevelPrefix) == 0;
    // std::from_chars would take a minus sign, so "Level_-1" has to be stopped here by asking for
    // a digit first.
    if (!named || progression[kLevelPrefix.size()] < '0' || progression[kLevelPrefix.size()] > '9')
        return rules == LineRules::Lenient || Refuse(why, "progression", kExpected);
    const char* begin = progression.data() + kLevelPrefix.size();
    const char* end = progression.data() + progression.size();
    std::int64_t n = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, n);
    // Tested before the trailing text and without looking at the rules: a number too large is
    // refused in lenient reading too, while "Level_3b" merely has no level there.
    if (ec == std::errc::result_out_of_range)
        return Refuse(why, "progression", "a level number of at most 9223372036854775807");
    if (ec != std::errc() || ptr != end)
        return rules == LineRules::Lenient || Refuse(why, "progression", kExpected);
    // "Level_007" is level 7 when lenient and refused when strict; the length test lets the single
    // zero of "Level_0" through.
    if (rules == LineRules::Strict && *begin == '0' && end - begin > 1)
        return Refuse(why, "progression", "a level number without leading zeros");
    level = n;
    return true;
}

// The parser stores non-negative integers as unsigned and negative ones as signed, hence two
// branches. The unsigned one compares as uint64 before casting, so 9223372036854775808 is refused
// rather than wrapped. It does not test `min`, so callers must pass a `min` of 0 or less. Numbers
// with a fraction or exponent, such as 1.0, are floats and yield nothing.
std::optional<std::int64_t> WholeNumber(const Json& value, std::int64_t min, std::int64_t max) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(max))
            return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    if (!value.is_number_integer())
        return std::nullopt;
    const auto n = value.get<std::int64_t>();
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

// Compares with the names ToName writes, so reader and writer cannot drift apart. Undefined is
// left out of the list, which makes the text "Undefined" a refusal.
std::optional<ProgressionStatus> StatusNamed(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    for (const ProgressionStatus s :
         {ProgressionStatus::Start, ProgressionStatus::Complete, ProgressionStatus::Fail}) {
        if (value.get_ref<const std::string&>() == ToName(s))
            return s;
    }
    return std::nullopt;
}

}  // namespace

bool IsPlayerId(std::string_view id) {
    if (id.size() != 32)
        return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::optional<ProgressionLine> ReadProgressionLine(std::string_view text, LineRules rules,
                                                   std::string& why) {
    const std::optional<Json> json = ParseObject(text, why);
    if (!json)
        return std::nullopt;
    const bool strict = rules == LineRules::Strict;
    if (strict) {
        // Runs before the members are read, so an unknown member is reported ahead of a bad or
        // absent known one.
        for (const auto& [name, value] : json->items()) {
            if (name != "player" && name != "seq" && name != "status" && name != "progression" &&
                name != "score") {
                why = "field '" + name + "': not a member of a progression line";
                return std::nullopt;
            }
        }
    }
    ProgressionLine line;
    const auto status = json->find("status");
    const std::optional<ProgressionStatus> named =
        status == json->end() ? std::nullopt : StatusNamed(*status);
    if (!named) {
        Refuse(why, "status", "\"Start\", \"Complete\" or \"Fail\"");
        return std::nullopt;
    }
    line.status = *named;
    const auto progression = json->find("progression");
    if (progression == json->end() || !progression->is_string()) {
        Refuse(why, "progression", "a text like \"Level_0\"");
        return std::nullopt;
    }
    line.progression = progression->get<std::string>();
    // After a strict success `level` is set; after a lenient one it may be empty.
    if (!ReadLevel(line.progression, rules, line.level, why))
        return std::nullopt;

    const auto score = json->find("score");
    if (score != json->end()) {
        // The conditional widens both limits to 64 bits. Strict gives -2147483648 to 2147483647;
        // lenient leaves out the lowest 64-bit value, because the extra 1 is subtracted only for
        // strict.
        const auto limit = strict ? std::numeric_limits<std::int32_t>::max()
                                  : std::numeric_limits<std::int64_t>::max();
        line.score = WholeNumber(*score, -limit - (strict ? 1 : 0), limit);
        if (!line.score) {
            Refuse(why, "score", strict ? "a whole number within 32 bits" : "a whole number");
            return std::nullopt;
        }
    } else if (strict) {
        Refuse(why, "score", "a whole number within 32 bits");
        return std::nullopt;
    }

    const auto player = json->find("player");
    // A lenient line may lack the player, but one that is there must still be valid. The `ok`
    // chain tests for presence and type first, since get_ref on a value that is not a string would
    // throw.
    if (player != json->end() || strict) {
        const bool ok = player != json->end() && player->is_string() &&
                        (strict ? IsPlayerId(player->get_ref<const std::string&>())
                                : !player->get_ref<const std::string&>().empty());
        if (!ok) {
            Refuse(why, "player",
                   strict ? "the player's id, 32 lowercase hex digits"
                          : "a text that names the player");
            return std::nullopt;
        }
        line.player = player->get<std::string>();
    }
    const auto seq = json->find("seq");
    if (seq != json->end() || strict) {
        if (seq != json->end())
            line.seq = WholeNumber(*seq, 0, std::numeric_limits<std::int64_t>::max());
        // One test serves both cases: a strict line without the member and a value WholeNumber
        // turned down.
        if (!line.seq) {
            Refuse(why, "seq", "a whole number of 0 or more");
            return std::nullopt;
        }
    }
    return line;
}

// ordered_json keeps members in the order they are assigned, where plain json would sort them by
// name. The text must be valid UTF-8, or dump() throws.
std::string ProgressionLineText(ProgressionStatus status, std::string_view progression, int score) {
    nlohmann::ordered_json event;
    event["status"] = ToName(status);
    event["progression"] = progression;
    event["score"] = score;
    return event.dump();
}

// The order of these assignments is the order of the members on the line.
std::string OutboxLineText(std::string_view player, std::int64_t seq, ProgressionStatus status,
                           std::string_view progression, int score) {
    nlohmann::ordered_json event;
    event["player"] = player;
    event["seq"] = seq;
    event["status"] = ToName(status);
    event["progression"] = progression;
    event["score"] = score;
    return event.dump();
}

}  // namespace publisher
