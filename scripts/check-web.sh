#!/usr/bin/env bash
# Portability guard: compiles every source of the engine and the game with
# Debian's emscripten (clang 14, libc++ 13). Compiling is enough; nothing links.
# The JNI bridge (engine/platform/jni/JniBridge.cpp) is the desktop's and
# Android's only: the web has no Java VM.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web

shim="build/em-shim/include"
mkdir -p "$shim"
# Third-party headers the sources include, without the rest of the host's /usr/include.
for h in nlohmann bullet fmt stb sqlite3.h; do
    ln -sfn "/usr/include/$h" "$shim/$h"
done
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"
export NODE_PATH=/usr/share/nodejs

flags=(-std=c++20 -fsyntax-only -I. -isystem "$shim" -isystem "$shim/bullet"
       -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine)
mapfile -t sources < <(find engine game publisher -name '*.cpp' -not -path 'engine/platform/jni/JniBridge.cpp' | sort)
echo "check-web.sh: compiling ${#sources[@]} sources with em++"
printf '%s\n' "${sources[@]}" |
    xargs -P "$(nproc)" -I{} sh -c 'em++ "$@" {} || { echo "check-web.sh: {} failed" >&2; exit 255; }' _ "${flags[@]}"
echo "check-web.sh: all sources compile"
