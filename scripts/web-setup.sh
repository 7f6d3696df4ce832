#!/usr/bin/env bash
# Installs what the web page's build and its browser test need, from Debian's packages, and
# the test's one npm package (playwright-core, which drives Debian's chromium).
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten libstb-dev tcl make chromium nodejs npm fonts-dejavu-core)
missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    # Another node (with its own npm) may stand in for Debian's.
    if [[ "$pkg" == npm || "$pkg" == nodejs ]] && command -v npm >/dev/null; then continue; fi
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web-setup: these packages are missing: ${missing[*]}" >&2
    echo "web-setup: install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "web-setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ ! -d tests/web/node_modules/playwright-core ]]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
