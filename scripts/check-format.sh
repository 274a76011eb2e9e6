#!/usr/bin/env bash
# Checks that every tracked C++ source follows the repo's .clang-format; lists
# the files that do not and exits 1. `scripts/check-format.sh --fix` formats
# them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh format
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
mapfile -t drifted < <(clang-format --dry-run "${sources[@]}" 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#drifted[@]} -gt 0 ]; then
    echo "check-format.sh: not formatted with .clang-format (scripts/check-format.sh --fix):" >&2
    printf '  %s\n' "${drifted[@]}" >&2
    exit 1
fi
echo "check-format.sh: ${#sources[@]} sources formatted"
