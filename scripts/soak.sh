#!/usr/bin/env bash
# The long soak: level 1 played for 50 game hours (default) in the release build, memory
# sampled every game hour; fails when it grows by more than 5 MB after the first hour.
#   scripts/soak.sh [GAME_HOURS] [ALLOWANCE_MB]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target zd_soak
exec build/release/zd_soak "${1:-50}" "${2:-5}"
