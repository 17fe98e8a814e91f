#!/usr/bin/env bash
# How loud are the sounds, alone and in play? Renders every sound recipe and prints its peak,
# RMS and loudest 50 ms, then its RMS through a 400 Hz 2nd-order high-pass (roughly what a
# phone's speaker gives back: `sox FILE -n highpass 400 stats`) and what that path loses. It
# checks the balance on both paths: the impacts (hit, break, boss entrance, boss explosion)
# lose at most 6 dB to the high-pass, the hit stays within 3 dB of the throw, and the music, at
# the music source's volume in play, stays at least 8 dB under the hit. Then it records the mix
# of a window run of the built-in player through SDL's disk audio driver (under Xvfb when there
# is no display) and prints its peak, RMS and loudest 50 ms, and whether it reached the mixer's
# limiter (above -2.5 dBFS), and its RMS through the high-pass. Exits 1 when a check fails.
#
#   scripts/mix-levels.sh [--stages N] [--seed S] [--mix FILE]
#
# --mix keeps the recording (raw 32-bit float, stereo, 44100 Hz). Needs a release build (built
# if missing), sox, and xvfb-run without a display (both installed when missing, as root).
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
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "mix-levels.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
for number in "$stages" "$seed"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "mix-levels.sh: '$number' is not a whole number" >&2; exit 2; }
done
source scripts/install-missing.sh
install_missing mix-levels.sh sox
[ -n "${DISPLAY:-}" ] || install_missing mix-levels.sh xvfb xauth
if [ ! -x build/release/knifegame ] || [ ! -x build/release/tools/soundsynth ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target knifegame >/dev/null
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/knife-mix.XXXXXX")
trap 'rm -rf "$work"' EXIT
[ -n "$mix" ] || mix="$work/mix.raw"

# The roles the checks compare, and the music source's volume in the play scene
# (kSettingsMusicVolume in content/KnifeGameScene.cpp).
impacts="hit_target finish_state boss_entrance boss_explode"
music="background background_boss"
music_volume_db=$(awk 'BEGIN { printf "%.2f", 20 * log(0.3) / log(10) }')

rms_of() { sox "$@" stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'; }

echo "Sounds as rendered (dBFS), and through a 400 Hz high-pass (a phone speaker):"
printf '  %-16s %7s %7s %9s | %8s %6s\n' sound peak RMS "loud 50ms" "HP RMS" loss
levels="$work/levels"
: >"$levels"
for recipe in assets/sounds/*.json; do
  name=$(basename "$recipe" .json)
  line=$(build/release/tools/soundsynth "$recipe" "$work/$name.wav")
  rms=$(rms_of "$work/$name.wav" -n)
  high=$(rms_of "$work/$name.wav" -n highpass 400)
  echo "$name $rms $high" >>"$levels"
  echo "$line" | awk -v name="$name" -v rms="$rms" -v high="$high" '{
    match($0, /peak [-0-9.]+/); peak = substr($0, RSTART + 5, RLENGTH - 5)
    match($0, /loudest 50 ms [-0-9.]+/); loud = substr($0, RSTART + 14, RLENGTH - 14)
    printf "  %-16s %7.1f %7.1f %9.1f | %8.1f %6.1f\n", name, peak, rms, loud, high, rms - high }'
  rm -f "$work/$name.wav"
done

echo "Balance on both paths (RMS; music at its volume in play, ${music_volume_db} dB):"
awk -v impacts="$impacts" -v music="$music" -v music_db="$music_volume_db" '
  { plain[$1] = $2; high[$1] = $3 }
  function check(ok, text) { printf "  %-4s %s\n", ok ? "ok" : "FAIL", text; if (!ok) failed = 1 }
  END {
    n = split(impacts, impact, " ")
    for (i = 1; i <= n; ++i)
      check(plain[impact[i]] - high[impact[i]] <= 6,
            sprintf("%s loses %.1f dB to the high-pass (at most 6)", impact[i], plain[impact[i]] - high[impact[i]]))
    split("plain high-passed", pathName, " ")
    for (p = 1; p <= 2; ++p) {
      hit = p == 1 ? plain["hit_target"] : high["hit_target"]
      throw = p == 1 ? plain["throw_knife"] : high["throw_knife"]
      check(hit - throw <= 3 && throw - hit <= 3,
            sprintf("%s: the hit is %+.1f dB from the throw (within 3)", pathName[p], hit - throw))
      m = split(music, loop, " ")
      for (i = 1; i <= m; ++i) {
        level = (p == 1 ? plain[loop[i]] : high[loop[i]]) + music_db
        check(hit - level >= 8, sprintf("%s: %s plays %.1f dB under the hit (at least 8)", pathName[p], loop[i], hit - level))
      }
    }
    exit failed
  }' "$levels" || balance_failed=1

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
printf '  through the high-pass: RMS %.1f dBFS\n' "$(rms_of -t f32 -r 44100 -c 2 "$mix" -n highpass 400)"
[ -z "${balance_failed:-}" ] || { echo "mix-levels.sh: a balance check failed (see above)" >&2; exit 1; }
