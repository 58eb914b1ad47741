#!/usr/bin/env bash
# Builds the web page and serves it on http://127.0.0.1:PORT/ (default 8080) until Ctrl-C. The pictures and
# sounds come from the native debug build's asset generator, so that build is made (or brought up to date)
# first; then the emscripten preset builds the game to wasm beside our page in build/emscripten/site.
#
# Usage: web/serve.sh [PORT]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
  echo "serve: the port must be a number from 1 to 65535, not '$port'" >&2
  exit 2
fi
cd "$root"
cmake --preset debug >/dev/null
cmake --build --preset debug --target game_assets icecream_icon
NODE_PATH=/usr/share/nodejs cmake --preset emscripten >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset emscripten
echo "serve: open http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/emscripten/site"
