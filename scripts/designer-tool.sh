# shellcheck shell=bash
# Sourced by the designer tools (difficulty, economy, contact sheets): what they all need first.

# Stops the tool ($1) with the command that installs jq when it is missing.
need_jq() {
  command -v jq >/dev/null && return
  echo "$1: needs jq: sudo apt-get install -y --no-install-recommends jq" >&2
  exit 1
}

# The release build's knifegame, built first when it is missing; prints its full path.
release_game() {
  local game=build/release/knifegame
  if [ ! -x "$game" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 6 --target knifegame >/dev/null
  fi
  realpath "$game"
}
