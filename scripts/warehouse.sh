#!/usr/bin/env bash
# The analytics warehouse on this machine: ClickHouse shards from Debian's
# package, each with the local tables and the Distributed tables over all of
# them (services/warehouse/schema.sql), on free loopback ports.
#
#   scripts/warehouse.sh up DIR      the shards and a collector in front of them:
#                                    one command for the whole stack
#   scripts/warehouse.sh start DIR   the shards only (SHARDS=2 of them)
#   scripts/warehouse.sh stop DIR    stops what up or start started there
#
# DIR keeps each shard's data and log (DIR/shard-N), DIR/shards (one HTTP address
# a line, in shard order) and, with up, DIR/ingest.key (a fresh random key,
# readable by this user only), DIR/collector.port and DIR/analytics.json: copy
# that file into a game's data folder (runner --data FOLDER) and its reports go
# to this collector. Starting again on a DIR keeps its data.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
command="${1:-}"
dir="${2:-}"
shards="${SHARDS:-2}"
if [ -z "$command" ] || [ -z "$dir" ]; then
    echo "usage: scripts/warehouse.sh up|start|stop DIR" >&2
    exit 2
fi
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"

# Free loopback ports, as many as asked, in one go.
free_ports() {
    python3 -c 'import socket,sys
socks=[socket.socket() for _ in range(int(sys.argv[1]))]
for s in socks: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in socks))' "$1"
}

stop_pid() {
    local file="$1"
    [ -f "$file" ] || return 0
    local pid
    pid="$(cat "$file")"
    if kill "$pid" 2>/dev/null; then
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$file"
}

query() {  # query URL SQL
    curl -sS --fail-with-body "$1/" --data-binary "$2"
}

start_shards() {
    scripts/setup.sh warehouse
    local server
    server="$(command -v clickhouse-server || echo /usr/sbin/clickhouse-server)"
    read -r -a ports <<<"$(free_ports $((2 * shards)))"
    local replicas="" n
    for ((n = 0; n < shards; n++)); do
        replicas+="            <shard><replica><host>127.0.0.1</host><port>${ports[$((2 * n + 1))]}</port></replica></shard>"$'\n'
    done
    : >"$dir/shards"
    for ((n = 0; n < shards; n++)); do
        local shard="$dir/shard-$n" http="${ports[$((2 * n))]}" tcp="${ports[$((2 * n + 1))]}"
        stop_pid "$shard/pid"
        mkdir -p "$shard/log"
        SHARDS_XML="$replicas" python3 - "$root/services/warehouse/shard.xml.in" "$shard/config.xml" \
            "$shard" "$http" "$tcp" "$root/services/warehouse/users.xml" <<'PY'
import os, sys
template, out, path, http, tcp, users = sys.argv[1:]
text = open(template).read()
for key, value in {"DIR": path, "HTTP_PORT": http, "TCP_PORT": tcp, "USERS": users,
                   "SHARDS": os.environ["SHARDS_XML"].rstrip("\n")}.items():
    text = text.replace("@" + key + "@", value)
open(out, "w").write(text)
PY
        "$server" --config-file="$shard/config.xml" >"$shard/log/stdout.log" 2>&1 &
        echo $! >"$shard/pid"
        echo "http://127.0.0.1:$http" >>"$dir/shards"
    done
    local url
    while read -r url; do
        for _ in $(seq 300); do
            [ "$(curl -s "$url/ping" 2>/dev/null)" = "Ok." ] && break
            sleep 0.1
        done
        [ "$(curl -s "$url/ping" 2>/dev/null)" = "Ok." ] ||
            { echo "warehouse.sh: the shard at $url did not start (see $dir/shard-*/log)" >&2; exit 1; }
        grep -v '^--' services/warehouse/schema.sql | tr '\n' ' ' | tr ';' '\n' | while read -r sql; do
            [ -n "${sql// /}" ] && query "$url" "$sql" >/dev/null
        done
    done <"$dir/shards"
    echo "warehouse.sh: $shards shards: $(tr '\n' ' ' <"$dir/shards")"
}

start_collector() {
    scripts/build.sh release collector >/dev/null
    stop_pid "$dir/collector.pid"
    if [ ! -s "$dir/ingest.key" ]; then
        (umask 077; head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$dir/ingest.key")
    fi
    local args=() url
    while read -r url; do args+=(--shard "$url"); done <"$dir/shards"
    rm -f "$dir/collector.port"
    build/release/bin/collector "${args[@]}" --key-file "$dir/ingest.key" \
        --listen 127.0.0.1:0 --port-file "$dir/collector.port" >>"$dir/collector.log" 2>&1 &
    echo $! >"$dir/collector.pid"
    for _ in $(seq 100); do [ -s "$dir/collector.port" ] && break; sleep 0.1; done
    [ -s "$dir/collector.port" ] ||
        { echo "warehouse.sh: the collector did not start (see $dir/collector.log)" >&2; exit 1; }
    local port
    port="$(cat "$dir/collector.port")"
    (umask 077; printf '{"url":"http://127.0.0.1:%s/v1/events","key":"%s"}\n' "$port" \
        "$(cat "$dir/ingest.key")" >"$dir/analytics.json")
    echo "warehouse.sh: the collector listens on http://127.0.0.1:$port/v1/events"
    echo "warehouse.sh: copy $dir/analytics.json into a game's data folder to send it its reports;"
    echo "warehouse.sh: the funnel: build/release/bin/funnel --clickhouse $(head -n1 "$dir/shards")"
}

case "$command" in
    start) start_shards ;;
    up) start_shards; start_collector ;;
    stop)
        stop_pid "$dir/collector.pid"
        for pidfile in "$dir"/shard-*/pid; do stop_pid "$pidfile"; done ;;
    *) echo "warehouse.sh: unknown command '$command' (up, start or stop)" >&2; exit 2 ;;
esac
