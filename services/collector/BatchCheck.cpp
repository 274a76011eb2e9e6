/*
 * Decides whether a posted batch may go on to the warehouse, and turns its text into typed rows.
 * Both checks return a Refusal holding the HTTP status and message. CheckBatch stops at the first
 * problem, so a batch is taken whole or not at all.
 */
#include "services/collector/BatchCheck.h"

#include <charconv>

#include <fmt/format.h>

namespace services {

std::optional<Refusal> CheckIngestKey(const std::string* given, const std::string& key) {
    if (given == nullptr)
        return Refusal{401, "the ingest key is missing (header X-Ingest-Key)"};
    // Constant time for keys of the key's length: every byte is looked at.
    unsigned char differ = given->size() == key.size() ? 0 : 1;
    // `differ` starts at 1 when the lengths differ and OR never clears a bit, so a key with extra
    // characters at its end is refused too.
    for (std::size_t i = 0; i < key.size(); ++i)
        differ |= static_cast<unsigned char>(key[i] ^ (i < given->size() ? (*given)[i] : 0));
    if (differ != 0)
        return Refusal{403, "the ingest key is not this collector's (header X-Ingest-Key)"};
    return std::nullopt;
}

std::variant<CheckedBatch, Refusal> CheckBatch(std::string_view body,
                                               const std::string* droppedHeader,
                                               const CollectorLimits& limits) {
    if (body.size() > limits.maxBodyBytes)
        return Refusal{413, fmt::format("the batch is {} bytes; at most {} are taken", body.size(),
                                        limits.maxBodyBytes)};
    CheckedBatch batch;
    if (droppedHeader != nullptr) {
        std::int64_t dropped = -1;
        const char* end = droppedHeader->data() + droppedHeader->size();
        const auto [ptr, ec] = std::from_chars(droppedHeader->data(), end, dropped);
        // Text after the digits, an empty value and a negative count are all refused: "12x" stops
        // before `end`.
        if (ec != std::errc() || ptr != end || dropped < 0)
            return Refusal{400, "header X-Outbox-Dropped: expected a whole number of 0 or more"};
        batch.dropped = dropped;
    }
    std::size_t number = 0;
    std::size_t lines = 0;
    for (std::string_view rest = body; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view text = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++number;
        // Removed before the length check, so a CRLF ending does not count towards maxLineBytes.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (++lines > limits.maxLines)
            return Refusal{413, fmt::format("the batch has more than {} lines", limits.maxLines)};
        if (text.size() > limits.maxLineBytes)
            return Refusal{
                400, fmt::format("line {}: longer than {} bytes", number, limits.maxLineBytes)};
        std::string why;
        const auto line = publisher::ReadProgressionLine(text, publisher::LineRules::Strict, why);
        if (!line)
            return Refusal{400, fmt::format("line {}: {}", number, why)};
        // No rows yet means this is the first line with content, and it sets the player for the
        // rest.
        if (batch.rows.empty())
            batch.player = *line->player;
        else if (*line->player != batch.player)
            return Refusal{400, fmt::format("line {}: field 'player': every line of a batch must "
                                            "name the player of the first",
                                            number)};
        // Strict reading has set all four optionals and held the score to 32 bits, so the
        // dereferences and the cast lose nothing.
        batch.rows.push_back(
            {*line->seq, line->status, *line->level, static_cast<std::int32_t>(*line->score)});
    }
    if (batch.rows.empty())
        return Refusal{400, "the batch has no lines"};
    return batch;
}

}  // namespace services
