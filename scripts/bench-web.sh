#!/usr/bin/env bash
# Benchmark of the web game (not a test): builds it, serves it on 127.0.0.1 and
# prints the files' sizes raw and gzip and the time from navigation to the first
# drawn frame in headless Chromium. scripts/bench-web.sh [--optimize -Oz] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=(); runs=7
while [ $# -gt 0 ]; do
    case "$1" in
        --optimize) build=(--optimize "${2:?}" --build-dir "build/web${2}"); shift 2 ;;
        *) runs="$1"; shift ;;
    esac
done
scripts/setup.sh web browser
scripts/build-web.sh "${build[@]}" >/dev/null
site="${build[3]:-build/web}/site"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
log="$(mktemp)"
python3 scripts/web-server.py "$site" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q '^serving' "$log" && break; sleep 0.1; done
url="$(sed -n 's/^serving .* on \(http:[^ ]*\)$/\1/p' "$log")"
(cd tests/web && node start-bench.mjs "$url" "$OLDPWD/$site" "$runs")
