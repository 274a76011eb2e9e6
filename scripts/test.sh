#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (release preset). Extra
# arguments go to ctest (for example -R Routine).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh base
scripts/build.sh release
ctest --preset release -j "$(nproc)" "$@"
