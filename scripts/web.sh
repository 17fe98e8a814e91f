#!/usr/bin/env bash
# Builds the browser version and serves it on http://127.0.0.1:8000 (or PORT).
#   scripts/web.sh            build, then serve until Ctrl+C
#   scripts/web.sh --out DIR  build and write the static folder to DIR only, with a Brotli (.br)
#                             and a gzip (.gz) copy beside every file for servers that send
#                             precompressed files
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
# The page's pictures are quantised and its font cut down (see packaging/web/WebBuild.cmake);
# brotli precompresses the static folder.
source scripts/install-missing.sh
install_missing "knifegame web" pngquant python3-fonttools brotli
prefix="$(scripts/web-deps.sh)"
export NODE_PATH=/usr/share/nodejs

# Art and sounds come from the host's asset pipeline (its tools run natively).
cmake -S . -B build/web-host -DCMAKE_BUILD_TYPE=Release -DKNIFE_BUILD_TESTS=OFF -DKNIFE_BUILD_BENCH=OFF >/dev/null
cmake --build build/web-host --target game_assets -j "$jobs"

emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_PREFIX_PATH=/ -DKNIFE_WEB_ASSET_DIR="$PWD/build/web-host/assets" >/dev/null
cmake --build build/web -j "$jobs"
site="$PWD/build/web/site"

# Writes FILE.br and FILE.gz beside every file of the folder (at the strongest settings: they
# are made once and sent many times) and tells what a first visit, which fetches every file,
# transfers each way.
precompress() {
  local folder="$1" plain=0 br=0 gz=0 file
  while IFS= read -r -d '' file; do
    brotli --best --force --output="$file.br" "$file"
    gzip --best --no-name --stdout "$file" >"$file.gz"
    plain=$((plain + $(stat -c %s "$file")))
    br=$((br + $(stat -c %s "$file.br")))
    gz=$((gz + $(stat -c %s "$file.gz")))
  done < <(find "$folder" -type f ! -name '*.br' ! -name '*.gz' -print0)
  echo "knifegame web: a first visit transfers $((br / 1024)) KiB with Brotli, $((gz / 1024)) KiB with gzip" \
    "($((plain / 1024)) KiB uncompressed)"
}

if [ -n "$out" ]; then
  mkdir -p "$out"
  cp -r "$site"/. "$out"/
  precompress "$out"
  echo "knifegame web: static folder written to $out"
  exit 0
fi
port="${PORT:-8000}"
echo "knifegame web: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
# Every answer says Cache-Control: no-cache (the browser asks before it reuses a file, so a new
# release reaches the next visit) and the page's strict Content-Security-Policy (see README).
exec python3 - "$port" "$site" <<'SERVE'
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
                         "style-src 'self'; img-src 'self' data: blob:; object-src 'none'; base-uri 'self'")
        super().end_headers()
handler = functools.partial(Handler, directory=sys.argv[2])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
SERVE
