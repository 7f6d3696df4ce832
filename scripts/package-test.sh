#!/usr/bin/env bash
# Builds the Debian package from the release tree, checks it with lintian (no errors), installs
# it with apt-get as a player would, checks the menu entry and the AppStream metainfo, plays the
# first-day demo headless with the installed program (from its installed assets, to the same end
# as the build tree's program), and removes the package again. Needs root (apt-get).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build/release
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: needs root, to install the package with apt-get" >&2
  exit 1
fi
[ -x "$tree/zombie-defence" ] || { cmake --preset release && cmake --build --preset release; }
# The packaged files are built by the tree's default target (the gzipped manual page and
# changelog); cpack only installs what is there.
cmake --build --preset release
rm -f "$tree"/zombie-defence_*.deb
(cd "$tree" && cpack -G DEB >/dev/null)
deb=$(ls "$tree"/zombie-defence_*.deb)
echo "package-test: built $deb ($(du -h "$deb" | cut -f1))"
lintian --fail-on error --tag-display-limit 0 "$deb"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null
trap 'apt-get remove -y -qq --purge zombie-defence >/dev/null 2>&1 || true' EXIT
for f in /usr/games/zombie-defence /usr/share/zombie-defence/levels /usr/share/applications/zombie-defence.desktop \
         /usr/share/icons/hicolor/256x256/apps/zombie-defence.png /usr/share/man/man6/zombie-defence.6.gz; do
  [ -e "$f" ] || { echo "package-test: $f is not installed" >&2; exit 1; }
done
desktop-file-validate /usr/share/applications/zombie-defence.desktop
appstreamcli validate --no-net /usr/share/metainfo/*.metainfo.xml

work=$(mktemp -d)
trap 'rm -rf "$work"; apt-get remove -y -qq --purge zombie-defence >/dev/null 2>&1 || true' EXIT
# The demo with a dump of the journey's end written in a moment before its own quit (its last
# line), wherever the demo ends.
quit_line=$(tail -n 1 assets/demo/first-day.txt)
quit_at=$(echo "$quit_line" | awk '$1 == "at" && $3 == "quit" { print $2 }')
[ -n "$quit_at" ] || { echo "package-test: the demo does not end with a quit" >&2; exit 1; }
{ head -n -1 assets/demo/first-day.txt
  awk -v t="$quit_at" -v f="$work/end.json" 'BEGIN { printf "at %.2f dump %s\n", t - 0.78, f }'
  echo "$quit_line"; } >"$work/play.txt"
demo=(--headless --profile :memory: --seed 5 --clock 1699972200 --script "$work/play.txt" -v)
# From another folder, with the build tree's program out of the way: the installed program
# finds the assets beside itself.
(cd "$work" && TZ=UTC /usr/games/zombie-defence "${demo[@]}" 2>"$work/installed.log") || { cat "$work/installed.log" >&2; exit 1; }
grep -q "Assets: /usr/share/zombie-defence" "$work/installed.log" ||
  { echo "package-test: the installed program did not use the installed assets" >&2; grep Assets "$work/installed.log" >&2; exit 1; }
mv "$work/end.json" "$work/installed.json"
TZ=UTC "$tree/zombie-defence" "${demo[@]}" 2>/dev/null
cmp "$work/installed.json" "$work/end.json"
echo "package-test: the installed program played the first-day demo to the build tree's end"

apt-get remove -y -qq --purge zombie-defence >/dev/null
for f in /usr/games/zombie-defence /usr/share/zombie-defence /usr/share/applications/zombie-defence.desktop; do
  [ ! -e "$f" ] || { echo "package-test: $f is left after removal" >&2; exit 1; }
done
echo "package-test: 1 passed, 0 failed"
