#!/usr/bin/env bash
# Runs the libFuzzer targets of the clang-asan preset for a bounded time each, in
# parallel: scripts/fuzz.sh [SECONDS] [TARGET...] (60 s, all five by default).
# Seeds are made from the shipped content every run; what a run discovers is kept
# in build/clang-asan/fuzz/corpus/<target> and feeds the next run. A crash, a
# sanitizer report or a leak fails the run and leaves the input that caused it in
# build/clang-asan/fuzz/artifacts (docs/fuzzing.md says how to replay it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_content fuzz_record fuzz_script fuzz_funnel_lines fuzz_font)

scripts/setup.sh clang
[[ " ${targets[*]} " == *" fuzz_font "* ]] && scripts/setup.sh web  # fonttools cuts the font seeds
scripts/build.sh clang-asan "${targets[@]}" >/dev/null

work=build/clang-asan/fuzz
mkdir -p "$work/artifacts"

# Seeds: every shipped content file; stored records as the game writes them, a
# few at and past their limits; every pointer script of the tests and docs, a
# replay, and replays past their limits (a record nested deep, frame counts past
# the longest run, a byte-order mark, a line too long); analytics lines as the
# game and its outbox write them, a few at and past their limits; the shipped
# font cut down to a few characters (composites, kerning pairs in GPOS and in
# kern): small fonts keep each run short, as building an atlas renders every
# glyph the font has of its character set.
seeds() {
    local target="$1" dir="$work/seeds/$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    case "$target" in
        fuzz_content)
            find content -name '*.json' | while read -r f; do
                cp "$f" "$dir/$(echo "$f" | tr '/' '_')"
            done ;;
        fuzz_record)
            local n=0
            for r in '{"level":0,"totalStars":0,"money":0,"lastEarned":0,"keys":0}' \
                     '{"level":19,"totalStars":3,"money":250,"lastEarned":-5,"keys":3}' \
                     '{"level":100000000,"money":1000000000}' '{"level":2147483647,"keys":4}' \
                     '{"keys":2,"bonus":[1,{"a":null}]}' '{}' \
                     '{"level":1,"speed":2.5,"at":[1,2,3],"mode":1,"inner":{"count":3},"list":[{"name":"x"}]}'; do
                n=$((n + 1))
                printf '%s' "$r" >"$dir/record-$n.json"
            done ;;
        fuzz_script)
            for f in tests/fixtures/scripts/*.txt tests/fixtures/desktop/scripts/*.txt \
                     docs/screenshots/play.txt; do
                cp "$f" "$dir/$(echo "$f" | tr '/' '_')"
            done
            printf '%s\n' '# replay 1' '# seed 1' '# level 2' \
                '# save {"level":2,"totalStars":3,"money":40,"lastEarned":5,"keys":1}' \
                '# screen 1080x1920' '# content 0123abcd' '# frame-time variable' \
                '0.5 down 540.5 700' '0.51666667 move 560 700.25' '# frames 0.016666668*40 0.02' \
                '# resize 540x960' '0.7 up 280 350' '# frames 0.016666668' '# end 42 0.7033333' \
                >"$dir/replay.txt"
            local header='# replay 1\n# seed 1\n# level 0\n# save none\n# screen 1080x1920\n# content 0123abcd\n# frame-time variable\n'
            { printf '# replay 1\n# save '; printf '[%.0s' $(seq 70); printf '{"level":1}'; printf ']%.0s' $(seq 70); printf '\n'; } >"$dir/replay-deep.txt"
            printf "$header"'# frames 0.016666668*100000000\n# end 100000000 1666666.8\n' >"$dir/replay-longest.txt"
            printf "$header"'# frames 0.02*99999999 0.02*2 0.016*18446744073709551615\n' >"$dir/replay-past-longest.txt"
            printf '\xEF\xBB\xBF'"$header"'0.5 tap 10 20\r\n# frames 0.5\r\n# end 1 0.5\r\n' >"$dir/replay-bom.txt"
            { printf "$header"'# '; head -c 5000 /dev/zero | tr '\0' x; printf '\n'; } >"$dir/replay-long-line.txt" ;;
        fuzz_funnel_lines)
            printf '%s\n' '{"status":"Start","progression":"Level_0","score":0}' \
                '{"status":"Complete","progression":"Level_0","score":0}' \
                '{"status":"Fail","progression":"Level_19","score":0}' >"$dir/game.jsonl"
            printf '%s\r\n' \
                '{"player":"0123456789abcdef0123456789abcdef","seq":0,"status":"Start","progression":"Level_3","score":0}' \
                '{"player":"0123456789abcdef0123456789abcdef","seq":9223372036854775807,"status":"Fail","progression":"Level_9223372036854775807","score":-2147483648}' \
                '{"status":"Start","progression":"Level_4294967296","player":"p2","seq":1}' \
                '{"status":"Start","status":"Fail","progression":"Tutorial"}' '  ' \
                >"$dir/outbox.jsonl" ;;
        fuzz_font)
            local font=content/fonts/DejaVuSans-Bold.ttf
            /usr/bin/python3 -m fontTools.subset "$font" --text='?AVWaeé' --no-hinting \
                --output-file="$dir/few-gpos.ttf" 2>/dev/null
            /usr/bin/python3 -m fontTools.subset "$font" --text='?AVTo.' --no-hinting --legacy-kern \
                --drop-tables+=GPOS --output-file="$dir/few-kern.ttf" 2>/dev/null
            /usr/bin/python3 -m fontTools.subset "$font" --text='?ATVWYaceo.,:éàç€✓ ' --no-hinting \
                --legacy-kern --output-file="$dir/kerned.ttf" 2>/dev/null ;;
    esac
}

# Words the content uses, so mutations make keys and names the loader knows.
dictionary() {
    local dict="$work/content.dict"
    {
        grep -rhoE '"[A-Za-z_][A-Za-z0-9_ ()./-]*"' content --include='*.json' | sort -u |
            sed 's/\\/\\\\/g; s/"/\\"/g; s/^/"/; s/$/"/'
        printf '%s\n' '"{"' '"}"' '"["' '"]"' '":"' '","' '"true"' '"false"' '"null"' \
            '"1e39"' '"-1"' '"2147483648"' '"0.0001"'
    } >"$dict"
    echo "$dict"
}

pids=()
for target in "${targets[@]}"; do
    seeds "$target"
    mkdir -p "$work/corpus/$target"
    extra=()
    [ "$target" = fuzz_content ] && extra=(-dict="$(dictionary)")
    # Fonts no larger than 4 KB (the seeds' size): a run on a larger one renders more glyphs.
    [ "$target" = fuzz_font ] && extra=(-max_len=4096)
    echo "fuzz.sh: $target for ${seconds} s"
    ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "build/clang-asan/bin/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" \
        "${extra[@]}" "$work/corpus/$target" "$work/seeds/$target" >"$work/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then
        echo "fuzz.sh: ${targets[$i]}: $(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$work/${targets[$i]}.log" | grep -oE '[0-9]+$') runs, no fault"
    else
        failed=1
        echo "fuzz.sh: ${targets[$i]} FAILED; the end of its log ($work/${targets[$i]}.log):" >&2
        tail -n 60 "$work/${targets[$i]}.log" >&2
    fi
done
exit "$failed"
