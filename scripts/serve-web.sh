#!/usr/bin/env bash
# Builds the web game and serves it: scripts/serve-web.sh [--bind ADDR] [--port N]
# Open the printed address (http://127.0.0.1:8080/ by default) in a browser.
# It listens on this machine only; --bind 0.0.0.0 lets a phone on the same
# network in and prints the addresses it can open (http://ADDRESS:8080/). A port
# in use is said in one line; --port N picks another. Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
bind=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --bind) bind="${2:?--bind needs an address}"; shift 2 ;;
        --port) port="${2:?--port needs a number}"; shift 2 ;;
        -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "serve-web.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
scripts/build-web.sh
exec python3 scripts/web-server.py build/web/site --bind "$bind" --port "$port"
