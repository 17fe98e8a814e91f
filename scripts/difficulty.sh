#!/usr/bin/env bash
# How hard is the level design? The built-in player plays every normal stage and every boss of
# a scene data file from fresh data folders, once per seed, and the failures per attempt are
# printed per band of five stages, each boss beside the band it closes (with its rate as a
# multiple of the band's).
#
#   scripts/difficulty.sh [--scene-data FILE] [--seeds N] [--stages N] [--jobs N] [--frames N]
#                         [--player machine|human] [--timing-error MS] [--playthrough-cap MIN]
#
# --player machine (the default) throws when the landing point will be clear; --player human
# aims at the middle of the best gap (or at an apple it can reach there safely) and presses off
# by a normal timing error (standard deviation --timing-error, 34 ms unless given),
# deterministic per seed.
# A normal stage s is played from a data folder whose saved point is s, until its first
# completion: every game over before it is one failed attempt. A boss is played the same way
# from its own stage, with every normal row of a copy of the data made trivial (3-4 knives, no
# items, a slow target), so that the failures counted are the boss's; a boss run sees one
# attempt, so each boss gets three runs per seed. --frames caps a run whose built-in player
# waits forever: the failures it saw still count, its unfinished attempt does not, and the
# number of such runs is reported.
# Then each seed plays the whole game from a fresh data folder, as a new player would, and the
# minutes of play until the last boss is first beaten are printed (--playthrough-cap minutes at
# most, 240 unless given; 0 skips it), with the bosses beaten after each quarter hour.
# Needs a release build (built if missing) and jq.
set -euo pipefail
cd "$(dirname "$0")/.."

scene_data=data/scene.json
seeds=20
stages=0   # 0: every stage the data serves
jobs=4
frames=30000
boss_runs=3  # a boss run sees one attempt: three runs per seed
player=machine
timing_error=34
playthrough_cap=240
while [ $# -gt 0 ]; do
  case "$1" in
    --scene-data) scene_data=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --stages) stages=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --player) player=$2; shift 2 ;;
    --timing-error) timing_error=$2; shift 2 ;;
    --playthrough-cap) playthrough_cap=$2; shift 2 ;;
    -h|--help) sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "difficulty.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

for number in "$seeds" "$stages" "$jobs" "$frames" "$timing_error" "$playthrough_cap"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "difficulty.sh: '$number' is not a whole number" >&2; exit 2; }
done
case "$player" in
  machine) player_options=""; player_name="machine player" ;;
  human) player_options="--timing-error $timing_error"; player_name="human player (timing error sd $timing_error ms)" ;;
  *) echo "difficulty.sh: --player is machine or human, not '$player'" >&2; exit 2 ;;
esac
[ "$jobs" -ge 1 ] || { echo "difficulty.sh: --jobs needs at least 1" >&2; exit 2; }

source scripts/designer-tool.sh
need_jq difficulty.sh
[ -r "$scene_data" ] || { echo "difficulty.sh: cannot read $scene_data" >&2; exit 1; }
scene_data=$(realpath "$scene_data")

game=$(release_game)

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

# A field of a summary line, and whether the run ran into the frame cap.
summary_field() { sed -n "s/.*\<$1=\([0-9]*\).*/\1/p" <<<"$2"; }
capped() { [ "$(summary_field frames "$1")" -ge "$frames" ]; }

# One headless run of the built-in player: data folder, seed, stages, scene data. Its summary line.
run_player() {
  "$game" --headless --autoplay $player_options --stages "$3" --seed "$2" --frames "$frames" \
    --data-dir "$1" --scene-data "$4" 2>/dev/null | tail -n 1
}

# One run: kind (stage|boss), stage, seed. Prints "kind stage seed attempts fails capped".
# Stages that share a row would replay the same draws under one seed: each stage gets its own.
play() {
  local kind=$1 stage=$2 seed=$(($3 * 1000 + $2)) dir="$work/run-$1-$2-$3" summary result=""
  mkdir -p "$dir"
  if [ "$kind" = stage ]; then
    printf '{"STATE_SAVED_POINT": %d, "BOSS_SAVED_STATE": %d}\n' "$stage" "$(next_boss "$stage")" >"$dir/prefs.json"
    summary=$(run_player "$dir" "$seed" 1 "$scene_data")
    local fails
    fails=$(summary_field fails "$summary")
    if [ "$(summary_field stages "$summary")" -eq 1 ]; then result="$((fails + 1)) $fails 0"
    elif capped "$summary"; then result="$fails $fails 1"; fi
  else
    # Its own stage, then the boss: a win ends the run with the boss counted, a failure sends
    # the player back to the stage, whose completion ends the run. Either way two completed
    # stages mean exactly one attempt at the boss; failures on the trivial stage are not the boss's.
    printf '{"STATE_SAVED_POINT": %d, "BOSS_SAVED_STATE": %d}\n' "$stage" "$stage" >"$dir/prefs.json"
    summary=$(run_player "$dir" "$seed" 2 "$work/boss-only.json")
    if [ "$(summary_field stages "$summary")" -eq 2 ]; then result="1 $((1 - $(summary_field bosses "$summary"))) 0"
    elif capped "$summary"; then result="0 0 1"; fi
  fi
  rm -rf "$dir"
  [ -n "$result" ] || { echo "difficulty.sh: $kind $stage, seed $seed ended early: $summary" >&2; return 1; }
  echo "$kind $stage $seed $result"
}
export -f play run_player next_boss summary_field capped
export work game frames scene_data player_options

{
  for stage in $(seq 1 "$last_served"); do
    for seed in $(seq 1 "$seeds"); do echo "stage $stage $seed"; done
  done
  while IFS=$'\t' read -r finished _; do
    [ "$finished" -le "$last_served" ] || continue
    for seed in $(seq 1 $((seeds * boss_runs))); do echo "boss $finished $seed"; done
  done <"$work/bosses"
} | xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ >"$work/results"

echo "Failures per attempt, $player_name, $seeds seeds, $(basename "$scene_data")"
awk -v bossfile="$work/bosses" '
  BEGIN { FS = "\t"; while ((getline line < bossfile) > 0) { split(line, f, "\t"); name[f[1]] = f[2] }; FS = " " }
  { band = int(($2 - 1) / 5) }
  $1 == "stage" { sa[band] += $4; sf[band] += $5; sc[band] += $6; if (band > top) top = band }
  $1 == "boss"  { ba[band] += $4; bf[band] += $5; bc[band] += $6; bs[band] = $2 }
  END {
    printf "%-7s %8s %6s %7s   %-24s %8s %6s %7s %6s\n", "stages", "attempts", "fails", "rate", "boss", "attempts", "fails", "rate", "x band"
    for (b = 0; b <= top; b++) {
      line = sprintf("%-7s %8d %6d %6.1f%%", (b * 5 + 1) "-" (b * 5 + 5), sa[b], sf[b], sa[b] ? 100 * sf[b] / sa[b] : 0)
      if (b in bs) {
        rate = ba[b] ? bf[b] / ba[b] : 0
        band = sa[b] ? sf[b] / sa[b] : 0
        line = line sprintf("   %-24s %8d %6d %6.1f%% %6s", bs[b] " " name[bs[b]], ba[b], bf[b], 100 * rate,
          band ? sprintf("%.2f", rate / band) : "-")
      }
      print line
      capped += sc[b] + bc[b]
    }
    if (capped) printf "%d runs stopped at the frame cap: their failures are counted, their unfinished attempts are not\n", capped
  }' "$work/results"

[ "$playthrough_cap" -gt 0 ] || exit 0

# A play-through: seed, minutes. Prints the bosses beaten within that much play from a fresh
# start. A seeded run replays exactly, so a shorter run is the start of a longer one, and the
# bosses before the last are each beaten once: the last is beaten once they are all counted.
bosses_within() {
  local dir summary
  dir=$(mktemp -d "$work/through.XXXXXX")
  summary=$("$game" --headless --autoplay $player_options --seed "$1" --frames $(($2 * 3600)) \
    --data-dir "$dir" --scene-data "$scene_data" 2>/dev/null | tail -n 1)
  rm -rf "$dir"
  summary_field bosses "$summary"
}
# One seed: the bosses beaten after each quarter hour, then the whole minute of the last boss by
# halving the quarter it falls in. Prints "seed minutes b15 b30 b45 b60" (minutes 0: not within the cap).
play_through() {
  local seed=$1 all=$2 quarter=15 beaten counts="" low=0 high=0 middle
  while [ "$quarter" -le "$playthrough_cap" ]; do
    beaten=$(bosses_within "$seed" "$quarter")
    [ "$quarter" -le 60 ] && counts="$counts $beaten"
    if [ "$beaten" -ge "$all" ]; then high=$quarter; break; fi
    low=$quarter
    quarter=$((quarter + 15))
  done
  while [ "$quarter" -le 60 ]; do counts="$counts $all"; quarter=$((quarter + 15)); done
  if [ "$high" -gt 0 ]; then
    while [ $((high - low)) -gt 1 ]; do
      middle=$(((low + high) / 2))
      if [ "$(bosses_within "$seed" "$middle")" -ge "$all" ]; then high=$middle; else low=$middle; fi
    done
  fi
  echo "$seed $high$counts"
}
export -f bosses_within play_through
export playthrough_cap

boss_count=$(wc -l <"$work/bosses")
last_boss=$(tail -n 1 "$work/bosses" | cut -f 2)
seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c "play_through {} $boss_count" >"$work/through"
echo
echo "Play-through from a fresh start, $player_name: minutes of play until the last boss ($last_boss) is first beaten"
sort -n "$work/through" | awk -v cap="$playthrough_cap" -v all="$boss_count" '
  BEGIN { printf "%-6s %12s   %s\n", "seed", "last boss", "bosses beaten after 15, 30, 45, 60 minutes (of " all ")" }
  { printf "%-6s %12s   %s %s %s %s\n", $1, $2 ? $2 " min" : "> " cap " min", $3, $4, $5, $6
    minutes[NR] = $2 ? $2 : cap + 1 }
  END {
    for (i = 2; i <= NR; i++) for (j = i; j > 1 && minutes[j - 1] > minutes[j]; j--) { t = minutes[j]; minutes[j] = minutes[j - 1]; minutes[j - 1] = t }
    middle = NR % 2 ? minutes[(NR + 1) / 2] : (minutes[NR / 2] + minutes[NR / 2 + 1]) / 2
    printf "median %s min, fastest %s min\n", (middle > cap ? "> " cap : middle), (minutes[1] > cap ? "> " cap : minutes[1])
  }'
