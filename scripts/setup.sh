#!/usr/bin/env bash
# Installs what building, playing and testing need, from Debian's packages.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git ccache
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev fonts-dejavu-core openjdk-17-jdk-headless xvfb xauth
  python3-matplotlib libcairo2-dev
  xdotool dpkg-dev lintian appstream desktop-file-utils
  python3-numpy python3-mido fluidsynth fluid-soundfont-gm vorbis-tools
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: these packages are missing: ${missing[*]}" >&2
  echo "setup: install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
