#!/usr/bin/env bash
# Benchmark of the web game (not a test): builds it, serves it on 127.0.0.1 and
# prints the files' sizes raw and gzip, the time from navigation to the first
# drawn frame in headless Chromium, and each level's game frame in the browser
# against the native build's on the same level (both timed back to back the same
# way, apps/common/LevelFrames.h; the native side is bench_level_frames).
#   scripts/bench-web.sh [--optimize -Oz] [--levels A-B] [--json FILE] [--core N] [RUNS]
# Levels are counted from 0 (default 0-19); RUNS page loads time the start
# (default 7). The browser and the native benchmark run one after the other on
# core N (default: the last core) when taskset is there. --json keeps every
# figure in FILE (the browser's and the native frames), for bench-tables.py.
set -euo pipefail
cd "$(dirname "$0")/.."
build=(); runs=7; levels=0-19; json=""; core=$(($(nproc) - 1))
while [ $# -gt 0 ]; do
    case "$1" in
        --optimize) build=(--optimize "${2:?}" --build-dir "build/web${2}"); shift 2 ;;
        --levels) levels="${2:?}"; shift 2 ;;
        --json) json="${2:?}"; shift 2 ;;
        --core) core="${2:?}"; shift 2 ;;
        *) runs="$1"; shift ;;
    esac
done
case "$levels" in
    [0-9]*-[0-9]*) ;;
    *) echo "bench-web.sh: --levels takes A-B (from 0), not '$levels'" >&2; exit 2 ;;
esac
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c "$core")
scripts/setup.sh web browser
scripts/build-web.sh "${build[@]}" >/dev/null
scripts/build.sh release bench_level_frames >/dev/null
site="${build[3]:-build/web}/site"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
work="$(mktemp -d)"
python3 scripts/web-server.py "$site" --port 0 >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q '^serving' "$work/server.log" && break; sleep 0.1; done
url="$(sed -n 's/^serving .* on \(http:[^ ]*\)$/\1/p' "$work/server.log")"
(cd tests/web && "${pin[@]}" node start-bench.mjs "$url" "$OLDPWD/$site" "$runs" "$levels" \
    "$work/web.json")
first="${levels%-*}"; last="${levels#*-}"
filter="BM_LevelFrames/level:($(seq -s '|' "$first" "$last"))/"
"${pin[@]}" build/release/bin/bench_level_frames --benchmark_filter="$filter" \
    --benchmark_out="$work/native.json" --benchmark_out_format=json >/dev/null
python3 - "$work/web.json" "$work/native.json" "${json:-}" <<'EOF'
import json, sys
web = json.load(open(sys.argv[1]))
native = {int(b["name"].split("level:")[1].split("/")[0]): b
          for b in json.load(open(sys.argv[2]))["benchmarks"]}
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}
rows, web_total, native_total = [], 0.0, 0.0
for w in web["levels"]:
    n = native[w["level"]]
    native_us = n["real_time"] * scale[n["time_unit"]]
    web_us = w["seconds"] / w["frames"] * 1e6
    rows.append({"level": w["level"], "web_frames": w["frames"], "web_us": web_us,
                 "native_frames": int(n["frames"]), "native_us": native_us,
                 "web_over_native": web_us / native_us})
    web_total += w["seconds"]
    native_total += native_us * 1e-6 * n["frames"]
    print("level %d: browser %.1f µs, native %.1f µs a frame: %.2f ×"
          % (w["level"] + 1, web_us, native_us, web_us / native_us))
frames_web = sum(r["web_frames"] for r in rows)
frames_native = sum(r["native_frames"] for r in rows)
overall = (web_total / frames_web) / (native_total / frames_native)
print("browser over native, every frame of the levels: %.2f ×" % overall)
if sys.argv[3]:
    web["frames"] = rows
    web["web_over_native"] = overall
    json.dump(web, open(sys.argv[3], "w"), indent=1)
EOF
