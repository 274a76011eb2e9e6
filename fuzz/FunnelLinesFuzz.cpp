// Fuzzes the reader of analytics lines. Each input is a file of lines as the
// funnel reads it: every line is loaded or named with its number, never both,
// and the table holds one row per loaded line. Each line also goes through the
// collector's strict rules: a line they take is one the funnel takes too, with
// the same members, and it reads back the same when written out again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/ProgressionLine.h"
#include "tools/funnel/LevelFunnel.h"

namespace {

using publisher::LineRules;
using publisher::ProgressionLine;

bool Same(const ProgressionLine& a, const ProgressionLine& b) {
    return a.status == b.status && a.progression == b.progression && a.level == b.level &&
           a.score == b.score && a.player == b.player && a.seq == b.seq;
}

void CheckStrictAgrees(std::string_view line) {
    std::string why;
    const auto strict = publisher::ReadProgressionLine(line, LineRules::Strict, why);
    if (!strict)
        return;
    const auto lenient = publisher::ReadProgressionLine(line, LineRules::Lenient, why);
    if (!lenient || !Same(*strict, *lenient) || !strict->level)
        __builtin_trap();
    if (*strict->score < INT32_MIN || *strict->score > INT32_MAX)
        __builtin_trap();
    const std::string again =
        publisher::OutboxLineText(*strict->player, *strict->seq, strict->status,
                                  strict->progression, static_cast<int>(*strict->score));
    const auto reread = publisher::ReadProgressionLine(again, LineRules::Strict, why);
    if (!reread || !Same(*strict, *reread))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    long long filled = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            ++filled;
        CheckStrictAgrees(line);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }

    std::string error;
    auto db = tools::FunnelDatabase::Open(error);
    if (!db)
        __builtin_trap();
    std::vector<std::string> problems;
    if (!db->AddLines(text, "fuzz.jsonl", "p", problems))
        __builtin_trap();
    for (const std::string& p : problems) {
        if (p.rfind("fuzz.jsonl:", 0) != 0)
            __builtin_trap();
    }
    if (db->RowCount() + static_cast<long long>(problems.size()) != filled)
        __builtin_trap();
    std::vector<tools::FunnelRow> rows;
    if (!db->Funnel(rows, error))
        __builtin_trap();
    return 0;
}
