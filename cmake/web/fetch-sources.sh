#!/usr/bin/env bash
# Unpacks the Box2D and SQLite sources the web build compiles, from Debian's own source
# packages at the versions pinned below. The deb-src entry is made at run time from this
# machine's apt sources (the same entries with their type changed), in a private apt state
# directory: nothing on the system changes and no mirror is written into the repository.
set -euo pipefail

BOX2D_VERSION=2.4.1-3
SQLITE_VERSION=3.40.1-2+deb12u2

dest=${1:?usage: fetch-sources.sh <directory>}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

have() { [[ -f "$dest/$1.stamp" && "$(cat "$dest/$1.stamp")" == "$2" ]]; }
if have box2d "$BOX2D_VERSION" && have sqlite3 "$SQLITE_VERSION"; then exit 0; fi

state="$dest/apt"
mkdir -p "$state/lists/partial" "$state/sources.list.d" "$state/archives/partial"
: > "$state/sources.list"
# deb822 files: every "Types:" line becomes deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -e "$f" ]] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$state/sources.list.d/$(basename "$f")"
done
# One-line files: "deb [opts] uri suite comps" becomes "deb-src ...".
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -e "$f" ]] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >> "$state/sources.list"
done

apt_opts=(-o "Dir::State::Lists=$state/lists" -o "Dir::Etc::SourceList=$state/sources.list"
          -o "Dir::Etc::SourceParts=$state/sources.list.d" -o "Dir::Cache::Archives=$state/archives"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_opts[@]}" -q update >/dev/null

fetch() {  # package version directory
  local pkg=$1 version=$2 dir=$3
  have "$pkg" "$version" && return
  rm -rf "$dest/$dir" "$dest/$pkg"-*/ "$dest/$pkg"_*
  (cd "$dest" && apt-get "${apt_opts[@]}" -q source --only-source "$pkg=$version" >/dev/null)
  local unpacked
  unpacked=$(find "$dest" -maxdepth 1 -type d -name "$pkg-*" | head -1)
  mv "$unpacked" "$dest/$dir"
  echo "$version" > "$dest/$pkg.stamp"
}
fetch box2d "$BOX2D_VERSION" box2d
fetch sqlite3 "$SQLITE_VERSION" sqlite3
