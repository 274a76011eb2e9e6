#!/usr/bin/env bash
# Makes the README's pictures: in docs/screenshots the menu, play, the foam
# sequence (mid-way, on 9:16 and 9:21) and the result window, and the effects of
# a blow by hand and one with the sledgehammer, a wall's break, a pickup and the
# win, from the seventh shipped level played by
# docs/screenshots/play.txt in runner's default window on a virtual display; the
# first level's road framed on a 9:16 and a 9:21 screen (docs/screenshots/
# framing.txt); the vibration console on the stand-in phone
# (docs/screenshots/console.txt); in docs/maps the top views of four levels with
# the autoplayer's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh base display java
scripts/build.sh release runner runner-sim haptics_plugin android_standins
out=docs/screenshots
data=$(mktemp -d)
shots=$(mktemp -d)
trap 'rm -rf "$data" "$shots"' EXIT
xvfb-run -a -s "-screen 0 1080x2520x24" build/release/bin/runner --data "$data" --from-level 6 \
    --dt 0.0333333 --input "$out/play.txt" \
    --screenshot-at 0.3,5.3,8.8,12,19.8,30.07,36.9,41.3,43 \
    --screenshot-dir "$shots" --quit-after 43 >/dev/null
cp "$shots/screenshot-0.30.png" "$out/menu.png"
cp "$shots/screenshot-5.30.png" "$out/blow.png"
cp "$shots/screenshot-8.80.png" "$out/break.png"
cp "$shots/screenshot-12.00.png" "$out/gameplay.png"
cp "$shots/screenshot-19.80.png" "$out/pickup.png"
cp "$shots/screenshot-30.07.png" "$out/blow-sledge.png"
cp "$shots/screenshot-36.90.png" "$out/foam.png"
cp "$shots/screenshot-41.30.png" "$out/win.png"
cp "$shots/screenshot-43.00.png" "$out/result.png"
echo "screenshots.sh: wrote $out/menu.png, blow.png, break.png, gameplay.png, pickup.png,"
echo "  blow-sledge.png, foam.png, win.png, result.png"
# The same foam finale on a 9:21 screen.
rm -rf "$data" && mkdir -p "$data"
xvfb-run -a -s "-screen 0 1080x2520x24" build/release/bin/runner --data "$data" --from-level 6 \
    --window 540x1260 --dt 0.0333333 --input "$out/play.txt" --screenshot-at 36.9 \
    --screenshot-dir "$shots" --quit-after 36.9 >/dev/null
cp "$shots/screenshot-36.90.png" "$out/foam-9x21.png"
echo "screenshots.sh: wrote $out/foam-9x21.png"

for shape in 1080x1920:9x16 1080x2520:9x21; do
    rm -rf "$data" && mkdir -p "$data"
    xvfb-run -a -s "-screen 0 1080x2520x24" build/release/bin/runner --data "$data" \
        --window "${shape%%:*}" --dt 0.0333333 --input "$out/framing.txt" --screenshot-at 3 \
        --screenshot-dir "$shots" --quit-after 3.1 >/dev/null
    cp "$shots/screenshot-3.00.png" "$out/framing-${shape##*:}.png"
done
echo "screenshots.sh: wrote $out/framing-9x16.png, framing-9x21.png"

# The first minute, on 9:16 and 9:21: a player who never steers (the menu tapped,
# the finger held in the middle: tests/fixtures/scripts/hold_middle.txt) sees the
# steering hint on the first level; on the second the fire comes close behind at
# the iron block in the middle and the loss says the fire caught them; on the
# fourth a thief wall finds no set to take. The walls' go and no-go signs with the
# loadout in the HUD are the seventh level played well (docs/screenshots/play.txt,
# its pixels doubled for a window 1080 wide).
hold=tests/fixtures/scripts/hold_middle.txt
awk '/^#/ || NF == 0 {print; next} {printf "%s %s %d %d\n", $1, $2, $3 * 2, $4 * 2}' \
    "$out/play.txt" >"$shots/play-1080.txt"
first() {  # first NAME LEVEL SCRIPT TIME
    for shape in 1080x1920:9x16 1080x2520:9x21; do
        rm -rf "$data" && mkdir -p "$data"
        xvfb-run -a -s "-screen 0 1080x2520x24" build/release/bin/runner --data "$data" \
            --window "${shape%%:*}" --from-level "$2" --dt 0.0333333 --input "$3" \
            --screenshot-at "$4" --screenshot-dir "$shots" --quit-after "$4" >/dev/null
        cp "$shots/screenshot-$(printf %.2f "$4").png" "$out/first-$1-${shape##*:}.png"
    done
}
first hint 0 "$hold" 2
first walls 6 "$shots/play-1080.txt" 22
first fire 1 "$hold" 15.4
first lose-fire 1 "$hold" 19
first lose-thief 3 "$hold" 19
echo "screenshots.sh: wrote $out/first-{hint,walls,fire,lose-fire,lose-thief}-{9x16,9x21}.png"

jars=build/release/java/haptics_plugin.jar:build/release/java/android_standins.jar
xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bin/runner --data "$data/console" \
    --console --java-classpath "$jars" --dt 0.0333333 --input "$out/console.txt" \
    --screenshot-at 1.6 --screenshot-dir "$shots" --quit-after 1.6 >/dev/null
cp "$shots/screenshot-1.60.png" "$out/console.png"
echo "screenshots.sh: wrote $out/console.png"

# The third level with the built-in player: the menu's title popping in, and the
# first bonus star tapped (it flies off, the character sparkles).
xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bin/runner --data "$data/bonus" \
    --from-level 2 --autoplay --dt 0.0333333 --screenshot-at 0.1,0.8 \
    --screenshot-dir "$shots" --quit-after 0.8 >/dev/null
cp "$shots/screenshot-0.10.png" "$out/menu-pop.png"
cp "$shots/screenshot-0.80.png" "$out/bonus.png"
echo "screenshots.sh: wrote $out/menu-pop.png, bonus.png"

build/release/bin/runner-sim --autoplay --levels 0-19 --maps "$shots" >/dev/null
mkdir -p docs/maps
for level in 00 06 13 19; do
    cp "$shots/level-$level.png" "docs/maps/level-$level.png"
done
echo "screenshots.sh: wrote docs/maps/level-00.png, level-06.png, level-13.png, level-19.png"

# The level funnel of six players: the built-in player through every level, and
# players made of its lines with losses of a player who never steers spliced in.
sim=build/release/bin/runner-sim
scripts/build.sh release funnel >/dev/null
lines=$(mktemp -d)
trap 'rm -rf "$data" "$shots" "$lines"' EXIT
"$sim" --autoplay --levels 0-19 --events "$lines/all-levels.jsonl" >/dev/null
loss() {  # loss LEVEL SCRIPT: the lines of one lost attempt at LEVEL
    local d
    d=$(mktemp -d -p "$lines")
    "$sim" --data "$d" --from-level "$1" --seconds 35 --input "tests/fixtures/scripts/$2" \
        --events "$d/e.jsonl" >/dev/null
    cat "$d/e.jsonl"
}
won() { sed -n "$(($1 * 2 + 1)),$(($2 * 2 + 2))p" "$lines/all-levels.jsonl"; }  # won FIRST LAST
{ won 0 4; loss 5 hold_middle.txt; } >"$lines/stops-at-5.jsonl"
{ won 0 4; loss 5 hold_middle.txt; won 5 11; } >"$lines/retries-5.jsonl"
{ won 0 9; loss 10 hold_middle.txt; loss 10 hold_middle.txt; won 10 19; } >"$lines/retries-10.jsonl"
{ won 0 6; loss 7 hold_middle.txt; } >"$lines/stops-at-7.jsonl"
loss 0 tap_menu.txt >"$lines/leaves-at-0.jsonl"
build/release/bin/funnel --chart docs/funnel.png "$lines"/*.jsonl
echo "screenshots.sh: wrote docs/funnel.png"
