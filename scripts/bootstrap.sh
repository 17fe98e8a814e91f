#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game, the tests and the designer scripts
# need. Nothing else is downloaded: the build itself never touches the network.
set -euo pipefail
packages=(
  g++ cmake pkg-config make
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libpng-dev libpixman-1-dev libbox2d-dev nlohmann-json3-dev
  fontconfig libfontconfig-dev fonts-comfortaa fonts-dejavu-core
  librsvg2-bin clang-format shellcheck libvorbis-dev vorbis-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  jq imagemagick
)
source "$(dirname "$0")/install-missing.sh"
install_missing knifegame "${packages[@]}"
