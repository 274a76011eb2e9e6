#!/usr/bin/env bash
# Puts Bullet's C++ source, from Debian's source package, into a cache folder
# and prints the unpacked folder: scripts/fetch-bullet-source.sh CACHE_DIR
#
# The web build compiles Bullet for WebAssembly from this source; nothing of it
# is committed. When the cache already holds an unpacked source it is used as
# it is. Otherwise apt needs a deb-src entry: when none is configured, one
# "Types: deb-src" entry per mirror and suite of Debian's entries, with the
# options of its first entry (scripts/deb-src-entries.py), is written to
# runner-deb-src.sources in apt's sources folder (only that file, only once;
# the existing entries are never edited), then the package lists are updated.
# When apt cannot read its sources with that file, or the update fails, the
# file is taken back, so apt works as before, and the script says what to do.
set -euo pipefail
cache="${1:?usage: fetch-bullet-source.sh CACHE_DIR}"
mkdir -p "$cache"
cache="$(cd "$cache" && pwd)"

unpacked() {
    find "$cache" -mindepth 2 -maxdepth 3 -path '*/src/btBulletDynamicsAll.cpp' -print -quit |
        sed 's|/src/btBulletDynamicsAll.cpp$||'
}

found="$(unpacked)"
if [ -n "$found" ]; then
    echo "$found"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    sudo=(false)
fi

# apt's own idea of where its sources are (APT_CONFIG may point elsewhere).
eval "$(apt-config shell source_list Dir::Etc::sourcelist/f source_parts Dir::Etc::sourceparts/d)"
source_list="${source_list:-/etc/apt/sources.list}"
source_parts="${source_parts:-/etc/apt/sources.list.d/}"
ours="${source_parts%/}/runner-deb-src.sources"

has_deb_src() {
    grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        "$source_list" "${source_parts%/}"/*.list "${source_parts%/}"/*.sources
}

# apt reads its sources (it refuses all of them when two entries for one mirror
# and suite disagree); its complaint goes to $refusal.
refusal="$(mktemp)"
trap 'rm -f "$refusal"' EXIT
apt_reads_sources() {
    apt-cache policy >/dev/null 2>"$refusal" && ! grep -q '^E:' "$refusal"
}

take_back() {
    "${sudo[@]}" rm -f "$ours"
    echo "fetch-bullet-source.sh: $1; $ours is taken back, so apt reads its sources as before." \
        "Add a deb-src entry for Debian's archive by hand (a copy of its entry with" \
        "'Types: deb-src'), then build again" >&2
    sed 's/^/  /' "$refusal" >&2
    exit 1
}

if ! apt-cache showsrc bullet 2>/dev/null | grep -q '^Package: bullet'; then
    wrote=false
    # A file of ours that apt refuses (an earlier version of this script wrote
    # one entry per line naming a mirror): taken back and written again.
    if [ -f "$ours" ] && ! apt_reads_sources; then
        echo "fetch-bullet-source.sh: apt refuses $ours; writing it again" >&2
        "${sudo[@]}" rm -f "$ours"
    fi
    if ! has_deb_src; then
        if ! apt_reads_sources; then
            echo "fetch-bullet-source.sh: apt cannot read its sources (none of them ours):" >&2
            sed 's/^/  /' "$refusal" >&2
            exit 1
        fi
        entries="$(python3 "$(dirname "$0")/deb-src-entries.py" "$source_list" "$source_parts" --skip "$ours")"
        if [ -z "$entries" ]; then
            echo "fetch-bullet-source.sh: no Debian entry in apt's sources to derive a deb-src entry from" >&2
            exit 1
        fi
        echo "fetch-bullet-source.sh: adding deb-src entries ($ours)" >&2
        tmp="$(mktemp)"
        printf '%s\n' "$entries" >"$tmp"
        "${sudo[@]}" install -m 0644 "$tmp" "$ours"
        rm -f "$tmp"
        wrote=true
        apt_reads_sources || take_back "apt cannot read its sources with the deb-src entries"
    fi
    if ! "${sudo[@]}" apt-get update -q >&2 2>"$refusal"; then
        "$wrote" && take_back "apt-get update failed with the deb-src entries"
        echo "fetch-bullet-source.sh: apt-get update failed:" >&2
        cat "$refusal" >&2
        exit 1
    fi
fi

work="$cache/download"
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt-get source -q bullet >&2)
src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*' -print -quit)"
if [ -z "$src" ] || [ ! -f "$src/src/btBulletDynamicsAll.cpp" ]; then
    echo "fetch-bullet-source.sh: apt-get source bullet gave no usable source in $work" >&2
    exit 1
fi
# Keep only the unpacked library sources; the archives and the rest go.
name="$(basename "$src")"
mkdir -p "$cache/$name"
mv "$src/src" "$cache/$name/src"
[ -f "$src/LICENSE.txt" ] && mv "$src/LICENSE.txt" "$cache/$name/"
rm -rf "$work"
echo "$cache/$name"
