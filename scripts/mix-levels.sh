#!/usr/bin/env bash
# How loud are the sounds, alone and in play? Renders every sound recipe and prints its peak,
# RMS and loudest 50 ms, then records the mix of a window run of the built-in player through
# SDL's disk audio driver (under Xvfb when there is no display) and prints its peak, RMS and
# loudest 50 ms, and whether it reached the mixer's limiter (above -2.5 dBFS).
#
#   scripts/mix-levels.sh [--stages N] [--seed S] [--mix FILE]
#
# --mix keeps the recording (raw 32-bit float, stereo, 44100 Hz). Needs a release build (built
# if missing), sox, and xvfb-run without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=6
seed=7
mix=""
while [ $# -gt 0 ]; do
  case "$1" in
    --stages) stages=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --mix) mix=$2; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "mix-levels.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
for number in "$stages" "$seed"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "mix-levels.sh: '$number' is not a whole number" >&2; exit 2; }
done
command -v sox >/dev/null || { echo "mix-levels.sh: needs sox: sudo apt-get install -y sox" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ] && ! command -v xvfb-run >/dev/null; then
  echo "mix-levels.sh: needs a display or xvfb-run: sudo apt-get install -y xvfb" >&2
  exit 1
fi
if [ ! -x build/release/knifegame ] || [ ! -x build/release/tools/soundsynth ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target knifegame >/dev/null
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/knife-mix.XXXXXX")
trap 'rm -rf "$work"' EXIT
[ -n "$mix" ] || mix="$work/mix.raw"

echo "Sounds as rendered (peak, RMS, loudest 50 ms in dBFS):"
for recipe in assets/sounds/*.json; do
  build/release/tools/soundsynth "$recipe" "$work/sound.wav" | sed 's|^soundsynth: [^:]*/sound.wav|  '"$(basename "$recipe" .json)"'|'
done

window=()
[ -n "${DISPLAY:-}" ] || window=(xvfb-run -a -s "-screen 0 600x1000x24")
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$mix" "${window[@]}" build/release/knifegame --autoplay \
  --stages "$stages" --seed "$seed" --data-dir "$work/data" 2>/dev/null | tail -n 1
echo "The mix of that run:"
sox -t f32 -r 44100 -c 2 "$mix" -n stats 2>&1 | awk '
  /^Pk lev dB/ { peak = $4 } /^RMS lev dB/ { rms = $4 } /^RMS Pk dB/ { loud = $4 }
  /^Length s/ { length_s = $3 }
  END {
    printf "  %.1f s, peak %.2f dBFS, RMS %.1f dBFS, loudest 50 ms %.1f dBFS\n", length_s, peak, rms, loud
    printf "  %s\n", (peak > -2.5 ? "reached the limiter (above -2.50 dBFS)" : "below the limiter (-2.50 dBFS) throughout")
  }'
