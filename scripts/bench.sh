#!/usr/bin/env bash
# The performance figures of the README (not a test): builds the release
# benchmarks, runs the shipped levels (bench_levels), the level swaps
# (bench_level_swap) and the long level (bench_long_level), keeps their JSON in
# build/release/bench-results/ and prints the README's tables in markdown.
#   scripts/bench.sh [--runs N]     N plays of the twenty levels, summed (default 1)
#   scripts/bench.sh --tables DIR   prints the tables of results kept in DIR again
# The benchmarks run one thread each; run on a quiet machine, one at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=1
results=build/release/bench-results
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="${2:?}"; shift 2 ;;
        --tables) exec python3 scripts/bench-tables.py "${2:?}" ;;
        *) echo "usage: scripts/bench.sh [--runs N] | --tables DIR" >&2; exit 2 ;;
    esac
done
scripts/build.sh release benchmarks >&2
mkdir -p "$results"
bin=build/release/bin
run() {  # run NAME [ARGS...]: one benchmark binary, its JSON kept as NAME.json
    local name="$1"
    shift
    echo "== $name" >&2
    "$bin/$name" "$@" --benchmark_out="$results/$name.json" --benchmark_out_format=json >&2
}
run bench_levels --runs "$runs"
run bench_level_swap
run bench_long_level
python3 scripts/bench-tables.py "$results"
