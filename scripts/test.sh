#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (release preset), the Java
# bridge's tests on a real Java VM included. Extra arguments go to ctest (for
# example -R Routine).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh base java
scripts/build.sh release
ctest --preset release -j "$(nproc)" "$@"
