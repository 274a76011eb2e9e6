-- The level funnel: one row per level, from the progression lines.
--
-- Reads progression_events(player, seq, status, level_number, ...), one row per
-- analytics line ('Start', 'Complete' or 'Fail'). Per level: the starts, completes
-- and fails; the players who started it; the share of those who also started the
-- next level (went_on); and the starts per completion (attempts_per_completion,
-- NULL while nobody completed it). Plain SQL (common table expressions, CASE,
-- COUNT DISTINCT, NULLIF, COALESCE, LEFT JOIN): it runs unchanged on the
-- embedded SQLite and on a column-store warehouse.
WITH per_level AS (
    SELECT level_number,
           SUM(CASE WHEN status = 'Start' THEN 1 ELSE 0 END) AS starts,
           SUM(CASE WHEN status = 'Complete' THEN 1 ELSE 0 END) AS completes,
           SUM(CASE WHEN status = 'Fail' THEN 1 ELSE 0 END) AS fails,
           COUNT(DISTINCT CASE WHEN status = 'Start' THEN player END) AS players
    FROM progression_events
    WHERE level_number IS NOT NULL
    GROUP BY level_number
),
reached AS (
    SELECT DISTINCT player, level_number
    FROM progression_events
    WHERE status = 'Start' AND level_number IS NOT NULL
),
went_on AS (
    SELECT here.level_number, COUNT(*) AS players
    FROM reached here
    JOIN reached later
      ON later.player = here.player AND later.level_number = here.level_number + 1
    GROUP BY here.level_number
)
SELECT per_level.level_number,
       per_level.starts,
       per_level.completes,
       per_level.fails,
       per_level.players,
       1.0 * COALESCE(went_on.players, 0) / NULLIF(per_level.players, 0) AS went_on,
       1.0 * per_level.starts / NULLIF(per_level.completes, 0) AS attempts_per_completion
FROM per_level
LEFT JOIN went_on ON went_on.level_number = per_level.level_number
ORDER BY per_level.level_number
