#!/usr/bin/env bash
# Builds the release preset and starts the game; extra arguments go to knifegame.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target knifegame
exec build/release/knifegame "$@"
