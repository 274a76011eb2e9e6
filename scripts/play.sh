#!/usr/bin/env bash
# Sets up, builds and plays the game in a window (runner). Without a display
# (no DISPLAY or WAYLAND_DISPLAY, or a window that cannot be opened) it says so
# and runs the headless simulator (runner-sim) instead. Extra arguments go to
# the program (for example --data DIR or --seed 3; see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh base
scripts/build.sh release runner runner-sim

fallback() {
    echo "play.sh: $1: running the headless simulator instead (runner-sim, no window or sound)" >&2
    shift
    exec build/release/bin/runner-sim "$@"
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    fallback "no display (DISPLAY is not set)" "$@"
fi
status=0
build/release/bin/runner "$@" || status=$?
if [ "$status" -eq 3 ]; then
    fallback "the window could not be opened" "$@"
fi
exit "$status"
