#!/usr/bin/env bash
# Builds everything in the debug preset and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug
