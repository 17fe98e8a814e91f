#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game, the tests and the designer scripts
# need. Nothing else is downloaded: the build itself never touches the network.
set -euo pipefail
packages=(
  g++ cmake pkg-config make
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libpng-dev libbox2d-dev nlohmann-json3-dev
  fontconfig libfontconfig-dev fonts-comfortaa fonts-dejavu-core
  librsvg2-bin clang-format libvorbis-dev vorbis-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  jq imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "knifegame: these packages are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  echo "then run this command again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
