#!/usr/bin/env bash
# The collector's benchmark on this machine: two ClickHouse shards and the
# collector (no rate limit), loaded by 1, 8 and 64 concurrent clients, each a
# player posting batches of 500 lines one after another for SECONDS (10 by
# default). For each: the lines per second the collector accepted (each
# accepted only once stored), the rows the two shards then hold, and the
# collector's peak memory (VmHWM), the collector started afresh for each.
#   scripts/bench-collector.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
scripts/build.sh release collector collector-load >/dev/null
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; scripts/warehouse.sh stop "$work" >/dev/null 2>&1; rm -rf "$work"' EXIT
scripts/warehouse.sh start "$work" >/dev/null
(umask 077; head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$work/ingest.key")
shards=()
while read -r url; do shards+=("$url"); done <"$work/shards"
count() {
    local total=0 url
    for url in "${shards[@]}"; do
        total=$((total + $(curl -s "$url/" --data-binary "SELECT count() FROM ember.progression_events_local")))
    done
    echo "$total"
}
echo "| clients | lines/s accepted | rows in the 2 shards | refused requests | collector peak memory |"
echo "|---|---|---|---|---|"
for clients in 1 8 64; do
    for url in "${shards[@]}"; do
        curl -s "$url/" --data-binary "TRUNCATE TABLE ember.progression_events_local" >/dev/null
    done
    rm -f "$work/port"
    build/release/bin/collector --shard "${shards[0]}" --shard "${shards[1]}" \
        --key-file "$work/ingest.key" --listen 127.0.0.1:0 --port-file "$work/port" \
        --rate 0 --threads 64 2>>"$work/collector.log" &
    pid=$!
    for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
    read -r accepted taken refused < <(build/release/bin/collector-load \
        "http://127.0.0.1:$(cat "$work/port")/v1/events" "$work/ingest.key" "$clients" "$seconds")
    peak="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
    kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
    awk -v c="$clients" -v a="$accepted" -v t="$taken" -v rows="$(count)" -v r="$refused" \
        -v p="$peak" 'BEGIN { printf "| %s | %.0f | %s | %s | %.1f MB |\n", c, a / t, rows, r, p / 1024 }' 
done
