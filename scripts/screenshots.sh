#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots: the menu, play, the foam
# sequence and the result window, from the first shipped level played by
# docs/screenshots/play.txt in runner's default window on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh base display
scripts/build.sh release runner
out=docs/screenshots
data=$(mktemp -d)
shots=$(mktemp -d)
trap 'rm -rf "$data" "$shots"' EXIT
xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bin/runner --data "$data" --dt 0.0333333 \
    --input "$out/play.txt" --screenshot-at 0.3,3.4,17.5,22.5 --screenshot-dir "$shots" \
    --quit-after 22.5 >/dev/null
cp "$shots/screenshot-0.30.png" "$out/menu.png"
cp "$shots/screenshot-3.40.png" "$out/gameplay.png"
cp "$shots/screenshot-17.50.png" "$out/foam.png"
cp "$shots/screenshot-22.50.png" "$out/result.png"
echo "screenshots.sh: wrote $out/menu.png, gameplay.png, foam.png, result.png"
