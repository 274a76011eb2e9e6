#!/usr/bin/env bash
# Sets up, builds and runs the game. Until the desktop window exists this runs
# the headless simulator on the shipped scene and prints its log. Extra
# arguments go to the program (for example --seconds 30).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh base
scripts/build.sh release runner-sim
exec build/release/bin/runner-sim "$@"
