#!/usr/bin/env bash
# scripts/fetch-bullet-source.sh against scratch apt configurations (APT_CONFIG),
# never this machine's: the deb-src entries it derives from the fixture sources
# in tests/fixtures/apt (each case's expected.sources where it has one) are read
# by apt itself, and its file is taken back when the update fails or an earlier
# run left one that apt refuses. apt-get and sudo are stand-ins (no network, no
# root); apt-cache is apt's own but for showsrc, which finds no source yet.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
fixtures="$root/tests/fixtures/apt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL ($case): $*" >&2
    failures=$((failures + 1))
}

# A scratch apt whose sources are fixture case $1's (named $2 when given), with
# the stand-ins first on PATH.
scratch() {
    local dir="$work/${2:-$1}"
    rm -rf "$dir"
    mkdir -p "$dir/etc" "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/bin" "$dir/cache-dir"
    cp -r "$fixtures/$1/sources.list.d" "$dir/etc/"
    [ -f "$fixtures/$1/sources.list" ] && cp "$fixtures/$1/sources.list" "$dir/etc/"
    cat >"$dir/apt.conf" <<EOF
Dir::Etc::SourceList "$dir/etc/sources.list";
Dir::Etc::SourceParts "$dir/etc/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
Debug::NoLocking "true";
EOF
    cat >"$dir/bin/apt-get" <<'EOF'
#!/bin/sh
case "$1" in
    update) exit "${STAND_IN_UPDATE:-0}" ;;
    source) mkdir -p bullet-3.24/src && touch bullet-3.24/src/btBulletDynamicsAll.cpp ;;
esac
EOF
    cat >"$dir/bin/apt-cache" <<'EOF'
#!/bin/sh
[ "$1" = showsrc ] && exit 0
exec /usr/bin/apt-cache "$@"
EOF
    printf '#!/bin/sh\nexec "$@"\n' >"$dir/bin/sudo"
    chmod +x "$dir/bin/"*
    echo "$dir"
}

# Runs the script on a case; its status, output and errors in $status, $out, $err.
fetch() {
    local dir="$1"
    shift
    status=0
    out="$(env "$@" APT_CONFIG="$dir/apt.conf" PATH="$dir/bin:$PATH" \
        "$root/scripts/fetch-bullet-source.sh" "$dir/cache-dir" 2>"$dir/err")" || status=$?
    err="$(cat "$dir/err")"
}

apt_reads() {
    APT_CONFIG="$1/apt.conf" /usr/bin/apt-cache policy >/dev/null 2>"$1/policy" &&
        ! grep -q '^E:' "$1/policy"
}

# The same mirror in the list file and in a stanza, and one-line options, other
# archives and a disabled stanza: one entry per mirror and suite, read by apt.
for case in same-mirror-twice options; do
    dir="$(scratch "$case")"
    fetch "$dir"
    ours="$dir/etc/sources.list.d/runner-deb-src.sources"
    [ "$status" -eq 0 ] || fail "exit status $status: $err"
    [ "$out" = "$dir/cache-dir/bullet-3.24" ] || fail "printed '$out'"
    diff -u "$fixtures/$case/expected.sources" "$ours" >&2 || fail "the entries written differ"
    apt_reads "$dir" || fail "apt cannot read the sources: $(cat "$dir/policy")"
done

case=no-debian
dir="$(scratch "$case")"
fetch "$dir"
[ "$status" -eq 1 ] || fail "exit status $status"
[[ "$err" == *"no Debian entry in apt's sources"* ]] || fail "said: $err"
[ ! -e "$dir/etc/sources.list.d/runner-deb-src.sources" ] || fail "a file was written"

case=update-fails
dir="$(scratch same-mirror-twice "$case")"
fetch "$dir" STAND_IN_UPDATE=100
[ "$status" -eq 1 ] || fail "exit status $status"
[[ "$err" == *"apt-get update failed with the deb-src entries"*"is taken back"* ]] || fail "said: $err"
[ ! -e "$dir/etc/sources.list.d/runner-deb-src.sources" ] || fail "the file is still there"
apt_reads "$dir" || fail "apt cannot read its sources afterwards"

# What this script wrote before: two entries for one mirror and suite, one with
# Signed-By and one without, which made apt refuse every source.
case=earlier-file
dir="$(scratch "$case")"
ours="$dir/etc/sources.list.d/runner-deb-src.sources"
apt_reads "$dir" && fail "the fixture should be what apt refuses"
fetch "$dir"
[ "$status" -eq 0 ] || fail "exit status $status: $err"
[[ "$err" == *"apt refuses $ours; writing it again"* ]] || fail "said: $err"
diff -u "$fixtures/same-mirror-twice/expected.sources" "$ours" >&2 || fail "the entries written differ"
apt_reads "$dir" || fail "apt cannot read the sources: $(cat "$dir/policy")"

if [ "$failures" -gt 0 ]; then
    echo "fetch_bullet_source_test.sh: $failures failures" >&2
    exit 1
fi
echo "fetch_bullet_source_test.sh: all cases pass"
