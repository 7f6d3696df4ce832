#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, AddressSanitizer, UBSan) and runs each
# for SECONDS (default 60) on its seed corpus in fuzz/corpus, JOBS at a time (default 2).
# New inputs go to build/fuzz/corpus, never into the repository; a crash leaves its input in
# build/fuzz/crashes and fails the script. Prints the executions of each target.
#   scripts/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-2}"
cmake --preset fuzz >/dev/null
# Only the fuzz programs (and the assets they load), not the game's other programs.
cmake --build --preset fuzz -j "$jobs" --target $(ls fuzz/corpus | sed 's/^/fuzz_/')
mkdir -p build/fuzz/crashes build/fuzz/logs

run_one() {
  local name="$1" seconds="$2"
  mkdir -p "build/fuzz/corpus/$name"
  # Each fuzzer runs on one core; -rss_limit_mb keeps a leak from taking the machine.
  if build/fuzz/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/crashes/$name-" "build/fuzz/corpus/$name" "fuzz/corpus/$name" \
      >"build/fuzz/logs/$name.txt" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'number_of_executed_units: [0-9]*' "build/fuzz/logs/$name.txt" | cut -d' ' -f2) executions in ${seconds} s, clean"
  else
    echo "fuzz $name: FAILED (see build/fuzz/logs/$name.txt)"
    tail -n 30 "build/fuzz/logs/$name.txt"
    return 1
  fi
}
export -f run_one

ls fuzz/corpus | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds"
