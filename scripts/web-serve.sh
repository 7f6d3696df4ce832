#!/usr/bin/env bash
# Serves build/web/ on every address of this machine, so a phone on the same network can open
# http://<this machine's address>:PORT/ (the addresses are printed). Ctrl-C stops it.
#   scripts/web-serve.sh [PORT] [FILE...]
# Each FILE (an input script for the page's &script=) is served at /its-name.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
shift || true
if [[ ! -f build/web/page-files.json ]]; then
  echo "web-serve: build/web is not built yet (scripts/web-build.sh)" >&2
  exit 1
fi
echo "Serving build/web on port $port; open one of these on the phone:"
for address in $(hostname -I 2>/dev/null || echo 127.0.0.1); do
  [[ "$address" == *:* ]] && continue  # served on IPv4 only
  echo "  http://$address:$port/"
done
exec node tests/web/serve.mjs build/web "$port" 0.0.0.0 "$@"
