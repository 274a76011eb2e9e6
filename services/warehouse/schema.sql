-- The warehouse's tables, made on every shard: a local table of the rows that
-- shard keeps, and a Distributed table over the local tables of every shard of
-- the cluster "ember" (the funnel reads that one). The collector writes each
-- player's rows to one shard's local table; a row written twice (a batch sent
-- again after its answer was lost) has the same (player, seq), and the
-- ReplacingMergeTree keeps one of them when it merges parts.
CREATE DATABASE IF NOT EXISTS ember;
CREATE TABLE IF NOT EXISTS ember.progression_events_local (
    player String,
    seq UInt64,
    status Enum8('Start' = 1, 'Complete' = 2, 'Fail' = 3),
    progression String,
    level_number Int64,
    score Int32,
    received DateTime DEFAULT now()
) ENGINE = ReplacingMergeTree() ORDER BY (player, seq);
CREATE TABLE IF NOT EXISTS ember.progression_events AS ember.progression_events_local
    ENGINE = Distributed(ember, ember, progression_events_local, cityHash64(player));
-- The count of lines each player's full outbox dropped unsent, as last reported.
CREATE TABLE IF NOT EXISTS ember.outbox_drops_local (
    player String,
    dropped UInt64
) ENGINE = ReplacingMergeTree(dropped) ORDER BY player;
CREATE TABLE IF NOT EXISTS ember.outbox_drops AS ember.outbox_drops_local
    ENGINE = Distributed(ember, ember, outbox_drops_local, cityHash64(player));
