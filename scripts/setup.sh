#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, and nothing when they are
# already there. Safe to run again. Groups: "base" (build, libraries, tests;
# always), "web" (emscripten for the browser build, dpkg-dev for Bullet's
# source, fonttools to cut the font down), "browser" (Chromium and Node.js with
# npm for the browser tests; npm only where no npm is installed), "display" (a
# virtual X display for window tests), "java" (a JDK for the Java bridge, the
# haptics plug-in's jar and their tests), "clang" (clang with its sanitizer and
# libFuzzer runtimes and the symbolizer, for the clang-asan preset and
# scripts/fuzz.sh), "format" (clang-format, for scripts/check-format.sh),
# "warehouse" (ClickHouse's server and client, for scripts/warehouse.sh and the
# analytics end-to-end test).
set -euo pipefail

base=(build-essential cmake ninja-build pkg-config
      libbullet-dev libglfw3-dev libglew-dev libgl-dev libgl1-mesa-dri libglx-mesa0
      libstb-dev fonts-dejavu-core libopenal-dev nlohmann-json3-dev libsqlite3-dev
      libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
      libcurl4-openssl-dev libcpp-httplib-dev curl
      python3 iproute2)  # the web server's script and its test (ss shows its backlog)
web=(emscripten dpkg-dev python3-fonttools zopfli)
browser=(chromium nodejs)
command -v npm >/dev/null 2>&1 || browser+=(npm)
display=(xvfb xauth)
java=(openjdk-17-jdk-headless)
clang=(clang libclang-rt-14-dev llvm-14)
format=(clang-format)
warehouse=(clickhouse-server clickhouse-client)

wanted=("${base[@]}")
for group in "$@"; do
    case "$group" in
        base) ;;
        web) wanted+=("${web[@]}") ;;
        browser) wanted+=("${browser[@]}") ;;
        display) wanted+=("${display[@]}") ;;
        java) wanted+=("${java[@]}") ;;
        clang) wanted+=("${clang[@]}") ;;
        format) wanted+=("${format[@]}") ;;
        warehouse) wanted+=("${warehouse[@]}") ;;
        *) echo "setup.sh: unknown group '$group' (expected base, web, browser, display, java, clang, format or warehouse)" >&2; exit 2 ;;
    esac
done

missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "setup.sh: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
echo "setup.sh: installing ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
