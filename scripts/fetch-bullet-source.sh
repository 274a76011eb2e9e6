#!/usr/bin/env bash
# Puts Bullet's C++ source, from Debian's source package, into a cache folder
# and prints the unpacked folder: scripts/fetch-bullet-source.sh CACHE_DIR
#
# The web build compiles Bullet for WebAssembly from this source; nothing of it
# is committed. When the cache already holds an unpacked source it is used as
# it is. Otherwise apt needs a deb-src entry: when none is configured, a copy of
# the Debian entries with "Types: deb-src" is written to
# /etc/apt/sources.list.d/runner-deb-src.sources (only that file, only once;
# the existing entries are never edited), then the package lists are updated.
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

has_deb_src() {
    grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

ours=/etc/apt/sources.list.d/runner-deb-src.sources

# The deb-src twin of the configured Debian entries, in deb822 form.
deb_src_entries() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$ours" ] || continue
        # Each stanza whose URIs are Debian's own archive, as a deb-src stanza.
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)URIs:[^\n]*[./]debian\.org/ && /(^|\n)Types:[^\n]*deb/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
        # One-line entries "deb [options] URI SUITE COMPONENTS...".
        awk '$1 == "deb" && /[.\/]debian\.org/ {
                 i = 2; opts = "";
                 if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
                 comps = ""; for (j = i + 2; j <= NF; j++) comps = comps " " $j;
                 gsub(/^ +|\[|\]/, "", opts);
                 print "Types: deb-src"; print "URIs: " $i; print "Suites: " $(i + 1);
                 print "Components:" comps;
                 n = split(opts, o, " ");
                 for (k = 1; k <= n; k++) if (o[k] ~ /^signed-by=/) { sub(/^signed-by=/, "", o[k]); print "Signed-By: " o[k] }
                 print "" }' /etc/apt/sources.list
    fi
}

if ! apt-cache showsrc bullet 2>/dev/null | grep -q '^Package: bullet'; then
    if ! has_deb_src; then
        entries="$(deb_src_entries)"
        if [ -z "$entries" ]; then
            echo "fetch-bullet-source.sh: no Debian entry in apt's sources to derive a deb-src entry from" >&2
            exit 1
        fi
        echo "fetch-bullet-source.sh: adding deb-src entries ($ours)" >&2
        tmp="$(mktemp)"
        printf '%s\n' "$entries" >"$tmp"
        "${sudo[@]}" install -m 0644 "$tmp" "$ours"
        rm -f "$tmp"
    fi
    "${sudo[@]}" apt-get update -q >&2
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
