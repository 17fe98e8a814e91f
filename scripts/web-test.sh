#!/usr/bin/env bash
# Builds the browser version and runs tests/web in Debian's Chromium (playwright-core drives
# it; no browser download). Installs what it needs: chromium from Debian, the pinned npm
# packages from tests/web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KNIFE_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"

source scripts/install-missing.sh
[ -n "${KNIFE_CHROMIUM:-}" ] || install_missing "knifegame web tests" chromium
(cd tests/web && npm ci --no-audit --no-fund --silent)

# Each run serves its own copy of the site, on its own port.
site="$(mktemp -d "${TMPDIR:-/tmp}/knifegame-web-site.XXXXXX")"
trap 'rm -rf "$site"' EXIT
scripts/web.sh --out "$site"
# The native program of the same tree, for the seeded run's comparison (KNIFE_NATIVE_PROGRAM
# names one already built, say the debug suite's).
native="${KNIFE_NATIVE_PROGRAM:-}"
if [ -z "$native" ]; then
  cmake --build build/web-host --target knifegame -j "$jobs" >/dev/null
  native="$PWD/build/web-host/knifegame"
fi

KNIFE_WEB_SITE="$site" KNIFE_NATIVE_PROGRAM="$native" \
  node --test --test-concurrency=1 --test-force-exit tests/web/
