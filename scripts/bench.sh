#!/usr/bin/env bash
# The performance figures of the README (not a test): builds the release
# benchmarks, runs the shipped levels (bench_levels), the level swaps
# (bench_level_swap), the long level (bench_long_level) and the web game against
# the native build (scripts/bench-web.sh), keeps their JSON in
# build/release/bench-results/ with a line on the machine, and prints the
# README's goals and tables in markdown.
#   scripts/bench.sh [--runs N] [--core N] [--no-web]
#                                   N plays of the twenty levels, summed (default 1),
#                                   every benchmark pinned to core N (default the
#                                   last) when taskset is there; --no-web leaves the
#                                   browser out (its tables then go)
#   scripts/bench.sh --tables DIR   prints the tables of results kept in DIR again
# The benchmarks run one thread each, one after the other; run on a quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=1
core=$(($(nproc) - 1))
web=1
results=build/release/bench-results
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="${2:?}"; shift 2 ;;
        --core) core="${2:?}"; shift 2 ;;
        --no-web) web=0; shift ;;
        --tables) exec python3 scripts/bench-tables.py "${2:?}" ;;
        *) echo "usage: scripts/bench.sh [--runs N] [--core N] [--no-web] | --tables DIR" >&2
           exit 2 ;;
    esac
done
scripts/build.sh release benchmarks >&2
mkdir -p "$results"
rm -f "$results/bench_web.json"
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c "$core")
{
    model="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -1)"
    echo "${model:-$(uname -m)}, $(nproc) cores, $(uname -sr), load average $(cut -d' ' -f1-3 \
        /proc/loadavg 2>/dev/null) at the start, ${pin[*]:-not pinned}"
} >"$results/machine.txt"
bin=build/release/bin
run() {  # run NAME [ARGS...]: one benchmark binary, its JSON kept as NAME.json
    local name="$1"
    shift
    echo "== $name" >&2
    "${pin[@]}" "$bin/$name" "$@" --benchmark_out="$results/$name.json" \
        --benchmark_out_format=json >&2
}
run bench_levels --runs "$runs"
run bench_level_swap
run bench_long_level
if [ "$web" = 1 ]; then
    echo "== bench-web" >&2
    scripts/bench-web.sh --core "$core" --json "$results/bench_web.json" 9 >&2
fi
python3 scripts/bench-tables.py "$results"
