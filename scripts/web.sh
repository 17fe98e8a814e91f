#!/usr/bin/env bash
# Builds the browser version and serves it on http://127.0.0.1:8000 (or PORT).
#   scripts/web.sh            build, then serve until Ctrl+C
#   scripts/web.sh --out DIR  build and write the static folder to DIR only
set -euo pipefail
cd "$(dirname "$0")/.."
out=""
case "${1:-}" in
  --out)
    [ -n "${2:-}" ] || { echo "usage: scripts/web.sh [--out DIR]" >&2; exit 2; }
    out="$2" ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--out DIR]" >&2; exit 2 ;;
esac
jobs="${KNIFE_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"

scripts/bootstrap.sh
# The page's pictures are quantised (see packaging/web/WebBuild.cmake).
if ! dpkg-query -W -f='${Status}' pngquant 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "knifegame web: pngquant is missing. Install it with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends pngquant" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends pngquant >&2
fi
prefix="$(scripts/web-deps.sh)"
export NODE_PATH=/usr/share/nodejs

# Art and sounds come from the host's asset pipeline (its tools run natively).
cmake -S . -B build/web-host -DCMAKE_BUILD_TYPE=Release -DKNIFE_BUILD_TESTS=OFF -DKNIFE_BUILD_BENCH=OFF >/dev/null
cmake --build build/web-host --target game_assets -j "$jobs"

emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_PREFIX_PATH=/ -DKNIFE_WEB_ASSET_DIR="$PWD/build/web-host/assets" >/dev/null
cmake --build build/web -j "$jobs"
site="$PWD/build/web/site"

if [ -n "$out" ]; then
  mkdir -p "$out"
  cp -r "$site"/. "$out"/
  echo "knifegame web: static folder written to $out"
  exit 0
fi
port="${PORT:-8000}"
echo "knifegame web: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
