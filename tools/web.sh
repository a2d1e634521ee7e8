#!/usr/bin/env bash
# Builds the browser version of Tarvolo into build/web/ (index.html, tarvolo.js, tarvolo.wasm,
# tarvolo.data) with Debian's emscripten.
#   tools/web.sh                        build
#   tools/web.sh --serve [--host H] [--port P]
#                                       build, then serve build/web/ (default 127.0.0.1:8080)
#                                       until Ctrl-C; --host 0.0.0.0 lets a phone on the same
#                                       network open it
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

serve=0
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --host) host="$2"; shift ;;
    --port) port="$2"; shift ;;
    -h | --help) sed -n '2,9p' "$0" | cut -c3-; exit 0 ;;
    *) echo "tools/web.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

bash tools/install-deps.sh --web
export NODE_PATH=/usr/share/nodejs  # emscripten's optimiser needs Debian's acorn
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTARVOLO_BUILD_TESTS=OFF -DTARVOLO_BUILD_BENCH=OFF >/dev/null
cmake --build build/web -j "${TARVOLO_JOBS:-$(nproc)}"
echo "built: build/web/index.html"

if [ "$serve" = 1 ]; then
  echo "serving http://$host:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind "$host" --directory build/web
fi
