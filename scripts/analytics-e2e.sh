#!/usr/bin/env bash
# The analytics end to end, on this machine: two ClickHouse shards and the
# collector (scripts/warehouse.sh start), 40 simulated players in parallel
# (runner-sim, each with its own seed, data folder and mix of won and lost
# levels, several runs one after another), the collector killed with SIGKILL
# twice while they play and started again on its port, one player killed with
# SIGKILL mid-run and started again; then every player's outbox delivered, and
# the funnel read from ClickHouse must equal, row for row, the funnel read from
# the players' own JSON lines (--events): nothing lost, nothing counted twice.
#
#   scripts/analytics-e2e.sh [PLAYERS]      (40 by default; needs build/release)
# Exit status 0 when the two funnels agree, 1 otherwise (with both printed).
set -euo pipefail
cd "$(dirname "$0")/.."
players="${1:-40}"
bin=build/release/bin
work="$(mktemp -d)"
collector_pid=""
cleanup() {
    [ -n "$collector_pid" ] && kill "$collector_pid" 2>/dev/null || true
    scripts/warehouse.sh stop "$work/warehouse" >/dev/null 2>&1 || true
    if [ "${KEEP_E2E:-}" = "" ]; then rm -rf "$work"; else echo "e2e: kept $work"; fi
}
trap cleanup EXIT

scripts/warehouse.sh start "$work/warehouse"
(umask 077; head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$work/ingest.key")
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
shard_args=()
while read -r url; do shard_args+=(--shard "$url"); done <"$work/warehouse/shards"

start_collector() {
    "$bin/collector" "${shard_args[@]}" --key-file "$work/ingest.key" \
        --listen "127.0.0.1:$port" >>"$work/collector.log" 2>&1 &
    collector_pid=$!
    for _ in $(seq 100); do
        curl -s "http://127.0.0.1:$port/health" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "e2e: the collector did not start (see $work/collector.log)" >&2
    exit 1
}

settings() {  # settings DIR DRAIN
    printf '{"url":"http://127.0.0.1:%s/v1/events","key":"%s","drainSeconds":%s}\n' \
        "$port" "$(cat "$work/ingest.key")" "$2" >"$1/analytics.json"
}

# One player: runs one after another, won with the autoplayer or lost by a
# finger that never steers; player 0 is killed with SIGKILL in its third run.
play() {
    local n="$1" data="$work/player-$n"
    mkdir -p "$data"
    settings "$data" 2
    for run in 0 1 2 3 4 5; do
        local args=(--data "$data" --seed "$((n * 7 + run))" --events "$data/events.jsonl")
        if [ $(((n + run) % 3)) -eq 0 ]; then
            args+=(--seconds 35 --input tests/fixtures/scripts/hold_middle.txt)
        else
            args+=(--autoplay --seconds "$((40 + (n * 13 + run * 29) % 120))")
        fi
        if [ "$n" -eq 0 ] && [ "$run" -eq 2 ]; then
            local before
            before="$(wc -l <"$data/events.jsonl")"
            "$bin/runner-sim" "${args[@]}" --seconds 100000 >"$data/run-$run.log" 2>&1 &
            local pid=$!
            for _ in $(seq 400); do
                [ "$(wc -l <"$data/events.jsonl")" -ge $((before + 3)) ] && break
                sleep 0.01
            done
            kill -9 "$pid"
            wait "$pid" 2>/dev/null || true
            echo "e2e: player 0 killed with SIGKILL after $(($(wc -l <"$data/events.jsonl") - before)) new lines"
        fi
        "$bin/runner-sim" "${args[@]}" >"$data/run-$run.log" 2>&1 ||
            { echo "e2e: player $n run $run failed:" >&2; cat "$data/run-$run.log" >&2; return 1; }
    done
}

start_collector
started=$SECONDS
pids=()
for ((n = 0; n < players; n++)); do
    play "$n" &
    pids+=($!)
done
for pause in 2 2; do
    sleep "$pause"
    kill -9 "$collector_pid"
    wait "$collector_pid" 2>/dev/null || true
    echo "e2e: collector killed with SIGKILL at $((SECONDS - started)) s"
    sleep 1.5
    start_collector
    echo "e2e: collector started again at $((SECONDS - started)) s"
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || { echo "e2e: a player failed" >&2; exit 1; }
echo "e2e: $players players played in $((SECONDS - started)) s"

# What is still waiting goes now: a run of no frames that drains its outbox.
pids=()
for ((n = 0; n < players; n++)); do
    settings "$work/player-$n" 30
    "$bin/runner-sim" --data "$work/player-$n" --frames 0 >"$work/player-$n/deliver.log" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
waiting="$(python3 -c 'import json,sqlite3,sys
total = 0
for db in sys.argv[1:]:
    row = sqlite3.connect(db).execute("SELECT value FROM kv WHERE key = ?", ("Outbox/state",)).fetchone()
    state = json.loads(row[0])
    total += state["next"] - state["head"]
print(total)' "$work"/player-*/save.db)"
[ "$waiting" -eq 0 ] || { echo "e2e: $waiting lines still wait in the outboxes" >&2; exit 1; }

files=()
for ((n = 0; n < players; n++)); do files+=("$work/player-$n/events.jsonl"); done
lines="$(cat "${files[@]}" | wc -l)"
"$bin/funnel" "${files[@]}" >"$work/from-files.txt"
"$bin/funnel" --clickhouse "$(head -n1 "$work/warehouse/shards")" >"$work/from-cluster.txt"
rows="$(curl -s "$(head -n1 "$work/warehouse/shards")/" --data-binary \
    "SELECT count() FROM ember.progression_events")"
distinct="$(curl -s "$(head -n1 "$work/warehouse/shards")/" --data-binary \
    "SELECT count() FROM (SELECT DISTINCT player, seq FROM ember.progression_events)")"
echo "e2e: $lines lines in the players' files; $rows rows in the cluster, $distinct of them distinct"
if ! diff "$work/from-files.txt" "$work/from-cluster.txt"; then
    echo "e2e: the funnel from the cluster differs from the funnel from the files" >&2
    exit 1
fi
[ "$distinct" -eq "$lines" ] ||
    { echo "e2e: the cluster holds $distinct distinct lines, the files $lines" >&2; exit 1; }
cat "$work/from-cluster.txt"
echo "e2e: the funnel from the cluster equals the funnel from the files, row for row"
