#!/usr/bin/env bash
# Builds the web game, serves it on 127.0.0.1 (a free port) and plays it in
# Debian's Chromium through playwright-core (tests/web): the menu, a tap, a
# held drag steering, the HUD, a debug win, a reload keeping the counter, a first
# press held into the run (sound from the first moment the browser allows, what
# already plays joining it, a suspended context brought back by the next touch)
# with the blows vibrating through the page's vibration API, corrupt saved
# records (one holding a NUL) kept aside whole, a record the browser refuses to
# read left alone, and a replay saved from the page that the simulator plays to
# the same results (web-game.test.mjs); and as phones try it (phone.test.mjs):
# the loading's progress over every byte with a tap kept, phones turned sideways
# and back, a notch and a home bar, a lost WebGL context, two tabs, offline play,
# an update at the next start, and the frame rate at three device pixels before
# and after the render budget (printed). About two and a half minutes on two
# cores. Options:
#   --screenshots DIR   also save the menu and play pictures (web-menu.png, web-play.png)
# CHROMIUM names another browser binary (default: chromium on PATH).
set -euo pipefail
cd "$(dirname "$0")/.."
shots=""
while [ $# -gt 0 ]; do
    case "$1" in
        --screenshots) shots="$(mkdir -p "${2:?--screenshots needs a folder}" && cd "$2" && pwd)"; shift 2 ;;
        *) echo "test-web.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done

scripts/setup.sh base web browser
scripts/build-web.sh
scripts/build.sh release runner-sim
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

log="$(mktemp)"
python3 scripts/web-server.py build/web/site --bind 127.0.0.1 --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do
    grep -q '^serving' "$log" && break
    kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
done
url="$(sed -n 's/^serving .* on \(http:[^ ]*\)$/\1/p' "$log")"
[ -n "$url" ] || { echo "test-web.sh: the server did not start" >&2; cat "$log" >&2; exit 1; }
echo "test-web.sh: testing $url"
sim="$PWD/build/release/bin/runner-sim"
site="$PWD/build/web/site"
(cd tests/web && RUNNER_WEB_URL="$url" RUNNER_WEB_SITE="$site" RUNNER_WEB_SHOTS="$shots" RUNNER_SIM="$sim" \
    node --test --test-concurrency=1 web-game.test.mjs phone.test.mjs)
