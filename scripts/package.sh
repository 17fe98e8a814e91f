#!/usr/bin/env bash
# Builds the Debian package knifegame_<version>_<arch>.deb with debhelper (dpkg-buildpackage) and
# checks it with lintian: no errors and no warnings (info-level tags are shown, not fatal).
#   scripts/package.sh [--out DIR]   DIR defaults to build/package
# The build runs in a fresh copy of the tree under build/, so the tree itself and other builds
# stay untouched and two runs never share a folder.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/package.sh [--out DIR]" >&2; exit 2; }
out=build/package
case "${1:-}" in
  --out) [ -n "${2:-}" ] || usage; out="$2"; [ $# -eq 2 ] || usage ;;
  "") ;;
  *) usage ;;
esac
jobs="${KNIFE_PACKAGE_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"

scripts/bootstrap.sh
source scripts/install-missing.sh
install_missing "knifegame package" debhelper dpkg-dev fakeroot lintian
# What debian/control asks beyond the bootstrap's list.
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    dpkg-checkbuilddeps || true
    echo "knifegame package: install the build dependencies above (sudo apt-get build-dep ./)" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 build-dep -y ./ >&2
fi

# The version is CMake's; the changelog must name the same one.
version="$(sed -n 's/^project(knifegame VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)"
changelog_version="$(dpkg-parsechangelog -S Version)"
if [ "$version" != "$changelog_version" ]; then
  echo "knifegame package: CMakeLists.txt says $version but debian/changelog says $changelog_version;" >&2
  echo "  add a changelog entry: dch -v $version" >&2
  exit 1
fi
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb="knifegame_${version}_${arch}.deb"

mkdir -p build "$out"
work="$(mktemp -d "$PWD/build/package-work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
source_copy="$work/knifegame-$version"
mkdir "$source_copy"
# The tree as it stands, edits included, without build folders or anything git ignores.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$source_copy"
else
  tar --exclude=./build --exclude='./obj-*' -cf - . | tar -xf - -C "$source_copy"
fi

echo "knifegame package: building $deb (dpkg-buildpackage, $jobs jobs)"
# No debug-symbol package: only the .deb is kept.
(cd "$source_copy" && DEB_BUILD_OPTIONS="parallel=$jobs noddebs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage --build=binary --no-sign >"$work/build.log" 2>&1) || {
  tail -n 60 "$work/build.log" >&2
  echo "knifegame package: dpkg-buildpackage failed (the last lines of its log are above)" >&2
  exit 1
}
mv "$work/$deb" "$out/"

echo "knifegame package: lintian $out/$deb"
lintian --display-info --fail-on error,warning "$out/$deb"
echo "knifegame package: $out/$deb ($(du -k "$out/$deb" | cut -f1) KiB)"
