#!/usr/bin/env bash
# Builds and runs the whole suite: the native tests, then the browser tests.
#   --preset NAME  native preset to build and test (debug by default; asan adds the sanitizers)
#   --no-web       skip the browser tests
#   --strict       what CI runs: compiler warnings are errors and unformatted C++ fails
#   --package      also build the Debian package (lintian-clean) and, as root, install, play,
#                  upgrade and purge it (scripts/package.sh, scripts/package-check.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=debug
web=1
strict=0
package=0
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) preset="${2:?--preset needs a name}"; shift 2 ;;
    --no-web) web=0; shift ;;
    --strict) strict=1; shift ;;
    --package) package=1; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "test.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

scripts/bootstrap.sh
if [ "$strict" -eq 1 ]; then
  scripts/check-format.sh
  werror=ON
else
  werror=OFF
fi
cmake --preset "$preset" -DKNIFE_WERROR="$werror"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
if [ "$web" -eq 1 ]; then
  # The seeded browser run is compared with the native program just built.
  KNIFE_NATIVE_PROGRAM="$PWD/build/$preset/knifegame" scripts/web-test.sh
fi
if [ "$package" -eq 1 ]; then
  # A folder of its own per run: the package check installs from it.
  package_out="$(mktemp -d "${TMPDIR:-/tmp}/knifegame-package.XXXXXX")"
  trap 'rm -rf "$package_out"' EXIT
  scripts/package.sh --out "$package_out"
  if [ "$(id -u)" -eq 0 ]; then
    scripts/package-check.sh "$package_out"/knifegame_*.deb
  else
    echo "test.sh: the package is built and lintian-clean; its install check needs root (scripts/package-check.sh)"
  fi
fi
