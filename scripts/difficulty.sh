#!/usr/bin/env bash
# How hard is the level design? The built-in player plays every normal stage and every boss of
# a scene data file from fresh data folders, once per seed, and the failures per attempt are
# printed per band of five stages, each boss beside the band it closes.
#
#   scripts/difficulty.sh [--scene-data FILE] [--seeds N] [--stages N] [--jobs N] [--frames N]
#
# A normal stage s is played from a data folder whose saved point is s, until its first
# completion: every game over before it is one failed attempt. A boss is played the same way
# from its own stage, with every normal row of a copy of the data made trivial (3-4 knives, no
# items, a slow target), so that the failures counted are the boss's; a boss run sees one
# attempt, so each boss gets three runs per seed. --frames caps a run whose
# built-in player waits forever; such runs are counted and reported, not failures.
# Needs a release build (built if missing) and jq.
set -euo pipefail
cd "$(dirname "$0")/.."

scene_data=data/scene.json
seeds=20
stages=0   # 0: every stage the data serves
jobs=4
frames=30000
boss_runs=3  # a boss run sees one attempt: three runs per seed
while [ $# -gt 0 ]; do
  case "$1" in
    --scene-data) scene_data=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --stages) stages=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "difficulty.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

if ! command -v jq >/dev/null; then
  echo "difficulty.sh: needs jq: sudo apt-get install -y --no-install-recommends jq" >&2
  exit 1
fi
[ -r "$scene_data" ] || { echo "difficulty.sh: cannot read $scene_data" >&2; exit 1; }
scene_data=$(realpath "$scene_data")

game=build/release/knifegame
if [ ! -x "$game" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target knifegame >/dev/null
fi
game=$(realpath "$game")

work=$(mktemp -d "${TMPDIR:-/tmp}/knife-difficulty.XXXXXX")
trap 'rm -rf "$work"' EXIT

last_served=$(jq '[.normalStates[].MaxState] | max - 1' "$scene_data")
[ "$stages" -gt 0 ] && [ "$stages" -lt "$last_served" ] && last_served=$stages
jq -r '.bossStates[] | "\(.FinishedState)\t\(.BossName)"' "$scene_data" >"$work/bosses"

# The same data with every normal row made trivial: what fails there is the boss.
jq '.normalStates |= map(.MinKnifeNumber = 3 | .MaxKnifeNumber = 5 | .MinTargetRotatingSpeed = 20
    | .MaxTargetRotatingSpeed = 21 | .CoinFrequency = 0 | .StaticKnifeFrequency = 0 | .ObstacleFrequency = 0)' \
  "$scene_data" >"$work/boss-only.json"

# The boss a player meets after stage s: the first FinishedState not below s (else the last one).
next_boss() {
  awk -F'\t' -v s="$1" '$1 >= s && (best == "" || $1 < best) { best = $1 } { last = $1 }
    END { print (best == "" ? last : best) }' "$work/bosses"
}

# One run: kind (stage|boss), stage, seed. Prints "kind stage seed attempts fails capped".
# Stages that share a row would replay the same draws under one seed: each stage gets its own.
play() {
  local kind=$1 stage=$2 seed=$(($3 * 1000 + $2)) dir="$work/run-$1-$2-$3"
  mkdir -p "$dir"
  if [ "$kind" = stage ]; then
    printf '{"STATE_SAVED_POINT": %d, "BOSS_SAVED_STATE": %d}\n' "$stage" "$(next_boss "$stage")" >"$dir/prefs.json"
    local summary
    summary=$("$game" --headless --autoplay --stages 1 --seed "$seed" --frames "$frames" \
      --data-dir "$dir" --scene-data "$scene_data" 2>/dev/null | tail -n 1)
    local done fails
    done=$(sed -n 's/.*stages=\([0-9]*\).*/\1/p' <<<"$summary")
    fails=$(sed -n 's/.*fails=\([0-9]*\).*/\1/p' <<<"$summary")
    echo "stage $stage $seed $((fails + done)) $fails $((1 - done))"
  else
    # Its own stage, then the boss: a win ends the run with the boss counted, a failure sends
    # the player back to the stage, whose completion ends the run.
    printf '{"STATE_SAVED_POINT": %d, "BOSS_SAVED_STATE": %d}\n' "$stage" "$stage" >"$dir/prefs.json"
    local summary
    summary=$("$game" --headless --autoplay --stages 2 --seed "$seed" --frames "$frames" \
      --data-dir "$dir" --scene-data "$work/boss-only.json" 2>/dev/null | tail -n 1)
    local done beaten fails
    done=$(sed -n 's/.*stages=\([0-9]*\).*/\1/p' <<<"$summary")
    beaten=$(sed -n 's/.*bosses=\([0-9]*\).*/\1/p' <<<"$summary")
    fails=$(sed -n 's/.*fails=\([0-9]*\).*/\1/p' <<<"$summary")
    if [ "$done" -eq 2 ] && [ $((beaten + fails)) -eq 1 ]; then echo "boss $stage $seed 1 $fails 0"
    else echo "boss $stage $seed 0 0 1"; fi
  fi
  rm -rf "$dir"
}
export -f play next_boss
export work game frames scene_data

{
  for stage in $(seq 1 "$last_served"); do
    for seed in $(seq 1 "$seeds"); do echo "stage $stage $seed"; done
  done
  while IFS=$'\t' read -r finished _; do
    [ "$finished" -le "$last_served" ] || continue
    for seed in $(seq 1 $((seeds * boss_runs))); do echo "boss $finished $seed"; done
  done <"$work/bosses"
} | xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ >"$work/results"

echo "Failures per attempt, built-in player, $seeds seeds, $(basename "$scene_data")"
awk -v bossfile="$work/bosses" '
  BEGIN { FS = "\t"; while ((getline line < bossfile) > 0) { split(line, f, "\t"); name[f[1]] = f[2] }; FS = " " }
  { band = int(($2 - 1) / 5) }
  $1 == "stage" { sa[band] += $4; sf[band] += $5; sc[band] += $6; if (band > top) top = band }
  $1 == "boss"  { ba[band] += $4; bf[band] += $5; bc[band] += $6; bs[band] = $2 }
  END {
    printf "%-7s %8s %6s %7s   %-24s %8s %6s %7s\n", "stages", "attempts", "fails", "rate", "boss", "attempts", "fails", "rate"
    for (b = 0; b <= top; b++) {
      line = sprintf("%-7s %8d %6d %6.1f%%", (b * 5 + 1) "-" (b * 5 + 5), sa[b], sf[b], sa[b] ? 100 * sf[b] / sa[b] : 0)
      if (b in bs) line = line sprintf("   %-24s %8d %6d %6.1f%%", bs[b] " " name[bs[b]], ba[b], bf[b], ba[b] ? 100 * bf[b] / ba[b] : 0)
      print line
      capped += sc[b] + bc[b]
    }
    if (capped) printf "%d runs stopped at the frame cap (the built-in player waited): not counted as failures\n", capped
  }' "$work/results"
