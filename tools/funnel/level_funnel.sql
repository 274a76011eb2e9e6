-- The level funnel: one row per level, from the progression lines.
--
-- Reads progression_events(player, seq, status, level_number, ...), one row per
-- analytics line ('Start', 'Complete' or 'Fail'). Per level: the starts, completes
-- and fails; the players who started it; the share of those who also started the
-- next level (went_on); and the starts per completion (attempts_per_completion,
-- NULL while nobody completed it).
--
-- One text for the embedded SQLite and for ClickHouse from 18.16 on, so it keeps
-- to what both take: nested subqueries (18.16 has no common table expressions),
-- UNION ALL instead of a join (its joins want USING and a strictness SQLite does
-- not know), CASE, NULLIF and `1.0 *` for a fractional division, and every alias
-- a new name (ClickHouse's aliases are visible across the whole query). A line
-- sent twice (a retried batch: same player and seq) counts once: the innermost
-- DISTINCT drops the copies that the warehouse has not merged away yet.
--
-- The players who went on: each start also marks the level before it as
-- "started next" for that player; per player and level, went on is started and
-- started next. Levels known only from such marks are left out (HAVING).
SELECT level_number,
       SUM(player_starts) AS starts,
       SUM(player_completes) AS completes,
       SUM(player_fails) AS fails,
       SUM(player_started) AS players,
       1.0 * SUM(player_started * player_started_next) / NULLIF(SUM(player_started), 0) AS went_on,
       1.0 * SUM(player_starts) / NULLIF(SUM(player_completes), 0) AS attempts_per_completion
FROM (
    SELECT player,
           level_number,
           SUM(is_start) AS player_starts,
           SUM(is_complete) AS player_completes,
           SUM(is_fail) AS player_fails,
           MAX(is_start) AS player_started,
           MAX(is_next_start) AS player_started_next
    FROM (
        SELECT player,
               level_number,
               CASE WHEN status = 'Start' THEN 1 ELSE 0 END AS is_start,
               CASE WHEN status = 'Complete' THEN 1 ELSE 0 END AS is_complete,
               CASE WHEN status = 'Fail' THEN 1 ELSE 0 END AS is_fail,
               0 AS is_next_start
        FROM (SELECT DISTINCT player, seq, status, level_number
              FROM progression_events
              WHERE level_number IS NOT NULL) AS lines
        UNION ALL
        SELECT player, level_number - 1, 0, 0, 0, 1
        FROM (SELECT DISTINCT player, seq, status, level_number
              FROM progression_events
              WHERE level_number IS NOT NULL) AS start_lines
        WHERE status = 'Start'
    ) AS marks
    GROUP BY player, level_number
) AS per_player
GROUP BY level_number
HAVING SUM(player_starts + player_completes + player_fails) > 0
ORDER BY level_number
