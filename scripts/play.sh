#!/usr/bin/env bash
# Builds the optimised tree and starts the game in a window. Extra arguments go to the game,
# e.g. scripts/play.sh --script assets/demo/first-day.txt to watch the first-day demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/zombie-defence "$@"
