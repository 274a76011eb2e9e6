// The level funnel read from the ClickHouse cluster instead of files: the same
// query (level_funnel.sql) sent to one shard's HTTP address, which runs it over
// the Distributed table ember.progression_events and so over every shard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/funnel/LevelFunnel.h"

namespace tools {

// `url` is a shard's address (http://127.0.0.1:8123); the database is "ember"
// unless the address gives its own parameters. False with `error` set.
bool FunnelFromClickHouse(const std::string& url, std::vector<FunnelRow>& rows, std::string& error);
// The lines the players' full outboxes dropped unsent, as they last reported
// them; nothing when that cannot be read.
std::optional<long long> DroppedInClickHouse(const std::string& url, std::string& error);

// The rows of the query's answer as TabSeparated text; false with `error`
// naming the line when it is not seven columns of numbers.
bool ParseFunnelRows(const std::string& text, std::vector<FunnelRow>& rows, std::string& error);

}  // namespace tools
