#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten:
#   scripts/build-web.sh [--optimize -O2|-Os|-Oz] [--build-dir DIR]
# The page and its files land in build/web/site (index.html and its scripts,
# runner.js, runner.wasm, runner.data with the packed content, the manifest and
# icons, files.json and the service worker stamped with the files' version),
# each with a gzip twin (.gz, made by zopfli: a gzip stream about 3 % smaller
# than gzip -9 makes) that the serve script hands to browsers that accept gzip. Bullet's source comes from Debian's source package into
# build/web-deps (fetched once; its compiled objects stay in the build folder
# between runs). Compiling uses RUNNER_JOBS jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
optimize=-O2
build_dir=build/web
while [ $# -gt 0 ]; do
    case "$1" in
        --optimize) optimize="${2:?--optimize needs a flag like -Oz}"; shift 2 ;;
        --build-dir) build_dir="${2:?--build-dir needs a folder}"; shift 2 ;;
        -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "build-web.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done

scripts/setup.sh web
bullet="$(scripts/fetch-bullet-source.sh build/web-deps)"

# Debian's emscripten: its packaged cache (read-only, nothing is downloaded) and
# the JavaScript optimiser's modules from Debian's node packages.
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"
export NODE_PATH=/usr/share/nodejs

cmake --preset web -B "$build_dir" -DRUNNER_BULLET_SOURCE_DIR="$bullet" \
    -DRUNNER_WEB_OPTIMIZE="$optimize" >/dev/null
cmake --build "$build_dir" --target runner-web -j "${RUNNER_JOBS:-$(nproc)}"

site="$build_dir/site"
rm -f "$site"/*.gz
version="$(python3 apps/web/seal-site.py apps/web/site/service-worker.js "$site")"
find "$site" -maxdepth 1 -type f -print0 | xargs -0 -n 1 -P "${RUNNER_JOBS:-$(nproc)}" zopfli
echo "build-web.sh: the game is in $site (files $version)"
