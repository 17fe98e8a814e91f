#!/usr/bin/env bash
# Installs a built knifegame .deb on this machine the way a player would and checks it: the
# installed program plays from any folder, an upgrade over an older version keeps the saves,
# and a purge leaves nothing but the player's saves. Needs root (apt-get); removes the package
# again at the end. Refuses to run where knifegame is already installed.
#   scripts/package-check.sh build/package/knifegame_<version>_amd64.deb
set -euo pipefail
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: scripts/package-check.sh PACKAGE.deb" >&2; exit 2; }
deb="$(realpath "$1")"
[ "$(id -u)" -eq 0 ] || { echo "knifegame package check: installs with apt-get, run it as root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' knifegame 2>/dev/null | grep -q "ok installed"; then
  echo "knifegame package check: knifegame is already installed here; purge it first" >&2
  exit 1
fi
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" >/dev/null; }
fail() { echo "knifegame package check: $*" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/knifegame-package-check.XXXXXX")"
cleanup() {
  dpkg-query -W knifegame >/dev/null 2>&1 && apt_get purge knifegame
  rm -rf "$work"
}
trap cleanup EXIT
version="$(dpkg-deb -f "$deb" Version)"
# A player of their own, playing from a folder that holds nothing of the game.
export HOME="$work/home"
unset XDG_DATA_HOME
# A player's login PATH on Debian has /usr/games (root's has not).
export PATH="$PATH:/usr/games"
saves="$HOME/.local/share/knifegame"
mkdir -p "$HOME" "$work/elsewhere"
cd "$work/elsewhere"

play() {
  local summary
  summary="$(knifegame --headless --autoplay --stages 3)" || fail "the installed program failed"
  [[ "$summary" =~ ^stages=3\ bosses=[0-9]+\ throws=[0-9]+\ .*seconds= ]] || fail "no summary line: $summary"
  echo "  $summary"
}

# The same package, one version older: what an upgrade replaces.
older="$work/knifegame_older.deb"
dpkg-deb -R "$deb" "$work/older"
sed -i "s/^Version: .*/Version: ${version}~older/" "$work/older/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/older" "$older" >/dev/null

echo "knifegame package check: install ${version}~older, play"
apt_get install "$older"
play
[ -s "$saves/prefs.json" ] || fail "no saves in $saves after a run"
before="$(sha256sum <"$saves/prefs.json")"

echo "knifegame package check: upgrade to $version, play on"
apt_get install "$deb"
[ "$(dpkg-query -W -f='${Version}' knifegame)" = "$version" ] || fail "the upgrade did not install $version"
[ "$(sha256sum <"$saves/prefs.json")" = "$before" ] || fail "the upgrade changed the saves"
[ "$(knifegame --version)" = "knifegame $version" ] || fail "knifegame --version does not say $version"
play

echo "knifegame package check: purge"
installed="$(dpkg -L knifegame)"
apt_get purge knifegame
left=()
while read -r path; do
  [ "$path" = "/." ] && continue
  # Shared folders such as /usr/share/icons stay for other packages; the game's own go.
  [ -e "$path" ] && ! dpkg -S "$path" >/dev/null 2>&1 && left+=("$path")
done <<<"$installed"
[ ${#left[@]} -eq 0 ] || fail "the purge left: ${left[*]}"
[ -s "$saves/prefs.json" ] || fail "the purge removed the player's saves"
echo "knifegame package check: installed, played, upgraded with the saves kept, purged cleanly"
