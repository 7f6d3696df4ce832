#!/usr/bin/env bash
# Builds the web page and plays it in headless Chromium against the desktop program, then
# tries what a player installs (the server, installing, offline play, each fault's screen, the
# profile across reloads and tabs):
#   scripts/web-test.sh
# The desktop side is the sanitized dev tree (scripts/test.sh builds it); its generated
# assets go into the page too, so both runs see the same pictures. ZD_HOST_TREE names another
# native tree (for example build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
host=${ZD_HOST_TREE:-build/dev}

scripts/web-setup.sh
if [[ ! -x "$host/zombie-defence" ]]; then
  echo "web-test: no native program in $host (build the dev tree first: scripts/test.sh)" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web -DZD_HOST_ASSETS="$PWD/$host/assets" >/dev/null
cmake --build --preset web
# One file at a time: each drives browsers of its own.
ZD_GAME="$PWD/$host/zombie-defence" node --test --test-concurrency=1 tests/web/page.test.mjs tests/web/install.test.mjs
