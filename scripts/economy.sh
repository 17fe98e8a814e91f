#!/usr/bin/env bash
# Does the economy pay? The built-in player plays as a person would (the middle of the best gap,
# going for the apples it can reach safely, off by a normal timing error) from a fresh data
# folder, in sessions of play like a person's, and the coins its apples earn are counted. It
# prints the coins per minute and the minutes of play until each knife of the catalogue can be
# bought, the knives bought in catalogue order, without and with the daily gifts.
#
#   scripts/economy.sh [--timing-error MS] [--minutes N] [--session N] [--seeds N] [--jobs N]
#                      [--scene-data FILE]
#
# --timing-error is the press's standard deviation (34 ms unless given); --minutes the play in
# all (600); --session the minutes of one session (15): each session starts the game afresh on
# the same data folder, so it resumes where the game resumes, at the stage after the last boss
# beaten. The first session is also sampled every minute; later ones are read at their ends and
# taken as steady in between. Each seed is one player; the coins are the median of the seeds (4).
# The gifts are reckoned, not played: one the moment play starts (a fresh install has one due),
# then one each time the gift's wait (scene data) has passed in play, each worth the mean of its
# draw rounded down to fives.
# Needs a release build (built if missing) and jq.
set -euo pipefail
cd "$(dirname "$0")/.."

scene_data=data/scene.json
timing_error=34
minutes=600
session=15
seeds=4
jobs=4
while [ $# -gt 0 ]; do
  case "$1" in
    --timing-error) timing_error=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --session) session=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --scene-data) scene_data=$2; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "economy.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

for number in "$timing_error" "$minutes" "$session" "$seeds" "$jobs"; do
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "economy.sh: '$number' is not a whole number" >&2; exit 2; }
done
for number in "$minutes" "$session" "$seeds" "$jobs"; do
  [ "$number" -ge 1 ] || { echo "economy.sh: --minutes, --session, --seeds and --jobs need at least 1" >&2; exit 2; }
done
[ "$session" -le "$minutes" ] || session=$minutes

source scripts/designer-tool.sh
need_jq economy.sh
[ -r "$scene_data" ] || { echo "economy.sh: cannot read $scene_data" >&2; exit 1; }
scene_data=$(realpath "$scene_data")

game=$(release_game)

work=$(mktemp -d "${TMPDIR:-/tmp}/knife-economy.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The headless clock steps 60 frames a second.
frames_per_minute=3600

# The coins of one headless run of the player: data folder, seed, minutes.
coins_after() {
  local summary
  summary=$("$game" --headless --autoplay --timing-error "$timing_error" --seed "$2" \
    --frames $(($3 * frames_per_minute)) --data-dir "$1" --scene-data "$scene_data" 2>/dev/null | tail -n 1)
  local coins
  coins=$(sed -n 's/.*\<coins=\([0-9]*\).*/\1/p' <<<"$summary")
  [ -n "$coins" ] || { echo "economy.sh: a run of $3 minutes, seed $2, ended early: $summary" >&2; return 1; }
  echo "$coins"
}

# One player: the first session minute by minute (each minute a fresh run of that length, which
# replays the session's start exactly), then session after session on one data folder.
# Prints "seed minute coins" lines.
play_seed() {
  local seed=$1 minute=0 total=0 coins
  for minute in $(seq 1 $((session - 1))); do
    coins=$(coins_after "$(mktemp -d "$work/minute.XXXXXX")" $((seed * 1000)) "$minute") || return 1
    echo "$seed $minute $coins"
  done
  local folder="$work/player-$seed" played=0 part=0 length
  mkdir -p "$folder"
  while [ "$played" -lt "$minutes" ]; do
    length=$((minutes - played < session ? minutes - played : session))
    coins=$(coins_after "$folder" $((seed * 1000 + part)) "$length") || return 1
    total=$((total + coins))
    played=$((played + length))
    part=$((part + 1))
    echo "$seed $played $total"
  done
}
export -f coins_after play_seed
export game timing_error scene_data work session minutes frames_per_minute

seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c 'play_seed {}' >"$work/coins"

jq -r '.knives[] | [.characterName, .characterPrice, .isFree] | @tsv' "$scene_data" >"$work/knives"
gift=$(jq -r '.economy | "\(.minRewardValue) \(.maxRewardValue) \(.rewardHours * 60 + .rewardMinutes + .rewardSeconds / 60)"' "$scene_data")

echo "Economy, human player (timing error sd $timing_error ms), $seeds seeds, $minutes minutes in sessions of $session, $(basename "$scene_data")"
awk -v gift="$gift" -v knives="$work/knives" '
  function median(list, n,    i, j, t, v) {
    for (i = 1; i <= n; i++) v[i] = list[i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  # Coins earned by minute m, steady between the minutes read.
  function earned(m,    i) {
    if (m <= 0) return 0
    for (i = 1; i <= count; i++) if (at[i] >= m) {
      previous = i > 1 ? at[i - 1] : 0; before = i > 1 ? coins[i - 1] : 0
      return before + (coins[i] - before) * (m - previous) / (at[i] - previous)
    }
    return -1
  }
  function gifts(m) { return m < 0 ? 0 : giftValue * (int(m / giftWait) + 1) }
  # The first minute, in tenths, by which the coins cover `price`; -1 when not within the play.
  function afford(price, withGifts,    m) {
    if (price <= (withGifts ? gifts(0) : 0)) return 0
    for (m = 0.1; m <= at[count] + 0.01; m += 0.1)
      if (earned(m) + (withGifts ? gifts(m) : 0) >= price) return m
    return -1
  }
  function shown(m) { return m < 0 ? sprintf("> %d", at[count]) : sprintf("%.1f", m) }
  { seen[$2] = seen[$2] " " $3 }
  END {
    n = split(gift, g, " ")
    for (r = g[1]; r <= g[2]; r++) { total += int(r / 5) * 5; draws++ }
    giftValue = total / draws; giftWait = g[3]
    for (m in seen) minute[++count] = m + 0
    for (i = 2; i <= count; i++) for (j = i; j > 1 && minute[j - 1] > minute[j]; j--) { t = minute[j]; minute[j] = minute[j - 1]; minute[j - 1] = t }
    for (i = 1; i <= count; i++) { at[i] = minute[i]; k = split(seen[minute[i]], list, " "); coins[i] = median(list, k) }
    print "Coins from apples, median of the seeds"
    printf "%8s %8s %12s\n", "minutes", "coins", "per minute"
    last = 0; lastCoins = 0
    for (i = 1; i <= count; i++) {
      m = at[i]
      if (m == 5 || m == 15 || m == 30 || m % 60 == 0 || i == count) {
        printf "%8d %8d %12.1f\n", m, coins[i], (coins[i] - lastCoins) / (m - last)
        last = m; lastCoins = coins[i]
      }
    }
    printf "overall %.1f coins a minute\n", coins[count] / at[count]
    printf "Gifts: one when play starts, then one every %g minutes of play, %.1f coins each on average (%d-%d drawn, rounded down to fives)\n\n", giftWait, giftValue, g[1], g[2]
    printf "%-3s %-20s %6s %7s   %-19s %-19s\n", "", "knife", "price", "total", "minutes, no gifts", "minutes, with gifts"
    printf "%-3s %-20s %6s %7s   %9s %9s %9s %9s\n", "", "", "", "", "to buy", "after", "to buy", "after"
    FS = "\t"; index_ = 0; sum = 0; lastPlain = 0; lastGift = 0
    while ((getline line < knives) > 0) {
      split(line, f, "\t")
      if (f[3] == "true") { index_++; continue }
      sum += f[2]
      plain = afford(sum, 0); withGift = afford(sum, 1)
      printf "%-3d %-20s %6d %7d   %9s %9s %9s %9s\n", index_, f[1], f[2], sum, shown(plain),
        plain < 0 || lastPlain < 0 ? "-" : sprintf("%.1f", plain - lastPlain), shown(withGift),
        withGift < 0 || lastGift < 0 ? "-" : sprintf("%.1f", withGift - lastGift)
      lastPlain = plain; lastGift = withGift; index_++
    }
  }' "$work/coins"
