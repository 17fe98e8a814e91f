#!/usr/bin/env bash
# Contact sheets of every screen and of the moments between them, from headless runs (--capture
# with --input scripts or the built-in player) at 540x960 and 1080x1920, or at the sizes asked
# for: home to board, a hit and a failure, failure to game over, the last knife and the break to
# the next board, a break whose coins fly to the counter, a boss's entrance and defeat, the daily
# gift (left alone and tapped); the sky of every band; the progress shown on the home screen; the
# milestones' celebrations (the first clear, the first boss, the fifth boss, a new best, a knife
# unlocked). Moments show every 2nd frame (the celebrations every 4th). Prints the folder that
# holds the sheets.
#
#   scripts/contact-sheets.sh [--out DIR] [--size WxH]...
#
# --size (repeatable) makes sheets of that frame shape in place of the two default sizes, e.g.
# --size 1080x2400 --size 1200x1600 --size 1920x1080.
#
# Needs a release build (built if missing), ImageMagick's montage, DejaVu Sans
# (fonts-dejavu-core) for the frame numbers and jq for the stages of the bands.
set -euo pipefail
cd "$(dirname "$0")/.."

out=""
sizes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --size)
      if ! [[ ${2:-} =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
        echo "contact-sheets.sh: --size needs WIDTHxHEIGHT in pixels, e.g. 1080x2400" >&2
        exit 2
      fi
      sizes+=("$2"); shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "contact-sheets.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
if ! command -v montage >/dev/null; then
  echo "contact-sheets.sh: needs ImageMagick: sudo apt-get install -y --no-install-recommends imagemagick" >&2
  exit 1
fi
source scripts/designer-tool.sh
need_jq contact-sheets.sh
# Named by its file: ImageMagick's own default (Helvetica) is missing on many systems.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ ! -r "$font" ]; then
  echo "contact-sheets.sh: needs DejaVu Sans: sudo apt-get install -y --no-install-recommends fonts-dejavu-core" >&2
  exit 1
fi
game=$(release_game)
[ -n "$out" ] || out=$(mktemp -d "${TMPDIR:-/tmp}/knife-sheets.XXXXXX")
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d "${TMPDIR:-/tmp}/knife-sheets-work.XXXXXX")
trap 'rm -rf "$work"' EXIT

[ ${#sizes[@]} -gt 0 ] || sizes=(540x960 1080x1920)

# at SIZE DX UP: the tap position (0..1 of the frame from its bottom left) of a point DX canvas
# units right of the middle and UP above the bottom edge. The canvas keeps its 1080x1920 design
# whole and grows along the longer side, so bottom-anchored buttons keep their canvas offsets.
at() {
  awk -v size="$1" -v dx="$2" -v up="$3" 'BEGIN {
    split(size, wh, "x"); s = wh[1] / 1080; if (wh[2] / 1920 < s) s = wh[2] / 1920
    printf "%.4f %.4f\n", 0.5 + dx * s / wh[1], up * s / wh[2] }'
}

# at_middle SIZE DX DY: the tap position of a point DX, DY canvas units from the frame's middle
# (where the shop's grid and buttons are placed from).
at_middle() {
  awk -v size="$1" -v dx="$2" -v dy="$3" 'BEGIN {
    split(size, wh, "x"); s = wh[1] / 1080; if (wh[2] / 1920 < s) s = wh[2] / 1920
    printf "%.4f %.4f\n", 0.5 + dx * s / wh[1], 0.5 + dy * s / wh[2] }'
}

# The first stage each band of the normal table serves (bands may share their end stages), and
# the first boss at or after it.
band_stages() {
  jq -r '[.normalStates[] | [.MinState, .MaxState]] as $r | [.bossStates[].FinishedState] as $b
    | range(0; $r | length) as $i
    | (if $i == 0 then $r[0][0] else ([$r[$i][0], $r[$i - 1][1] + 1] | max) end) as $s
    | "\($s) \([$b[] | select(. >= $s)] | (first // $b[-1]))"' data/scene.json
}
boss_stage() { jq -r ".bossStates[$1 - 1].FinishedState" data/scene.json; }

# run NAME SIZE "FRAMES" [knifegame options...]: one fresh data folder (prefs.json from $prefs
# when set), frames written as NAME-SIZE-FRAME.png.
run() {
  local name=$1 size=$2 frames=$3
  shift 3
  local dir="$work/$name-$size" captures=()
  rm -rf "$dir" && mkdir -p "$dir/frames"
  [ -n "${prefs:-}" ] && printf '%s\n' "$prefs" >"$dir/prefs.json"
  for f in $frames; do captures+=(--capture "$f=$dir/frames/$(printf '%05d' "$f").png"); done
  "$game" --headless --seed 7 --size "$size" --data-dir "$dir" "${captures[@]}" "$@" >/dev/null
}

# The frame a built-in player's run with these options ends on.
last_frame() {
  local dir="$work/probe"
  rm -rf "$dir" && mkdir -p "$dir"
  [ -n "${prefs:-}" ] && printf '%s\n' "$prefs" >"$dir/prefs.json"
  "$game" --headless --seed 7 --data-dir "$dir" --autoplay "$@" | sed -n 's/.*frames=\([0-9]*\).*/\1/p'
}

# sheet NAME SIZE: one picture of every captured frame, labelled with its number.
sheet() {
  local name=$1 size=$2 tile
  local height
  height=$([ "$size" = 540x960 ] && echo 320 || echo 480)
  tile=$(awk -v size="$size" -v h="$height" 'BEGIN { split(size, wh, "x"); printf "%dx%d", h * wh[1] / wh[2], h }')
  # Each frame is shrunk as it is read ("[WxH]"), so a long 1080x1920 moment stays within
  # ImageMagick's memory limits.
  (cd "$work/$name-$size/frames" && montage -font "$font" -label '%t' -pointsize 14 "./*.png[$tile]" -tile 8x \
    -geometry "$tile+3+3" -background '#202020' -fill '#e0e0e0' "$out/$name-$size.png")
}

seq_of() { seq "$1" "$2" "$3" | tr '\n' ' '; }

for size in "${sizes[@]}"; do
  prefs=""
  # The home screen's buttons: Play above the middle of the bottom row of settings, shop, gift.
  play=$(at "$size" 0 560) settings=$(at "$size" -302 230) shop=$(at "$size" 0 230) gift=$(at "$size" 302 230)
  printf '60 tap %s\n' "$settings" >"$work/settings.txt"
  printf '60 tap %s\n' "$shop" >"$work/shop.txt"
  printf '60 tap %s\n' "$gift" >"$work/gift.txt"
  { printf '60 tap %s\n' "$gift"; echo "70 tap 0.5 0.6"; } >"$work/gift-tapped.txt"
  # Throws as fast as the knives come: the first sticks, a later one lands on a stuck one.
  { printf '60 tap %s\n' "$play"; for f in $(seq 120 2 240); do echo "$f tap 0.5 0.5"; done; } >"$work/throws.txt"

  { echo "60 tap $play"; } >"$work/play.txt"

  run screens-home "$size" "30 60" --frames 61
  run screens-settings "$size" "$(seq_of 62 4 90)" --frames 91 --input "$work/settings.txt"
  run screens-shop "$size" "$(seq_of 62 6 140)" --frames 141 --input "$work/shop.txt"
  run home-to-board "$size" "$(seq_of 56 2 110)" --frames 111 --input "$work/play.txt"
  run gift "$size" "$(seq_of 58 2 260)" --frames 261 --input "$work/gift.txt"
  run gift-tapped "$size" "$(seq_of 58 2 130)" --frames 131 --input "$work/gift-tapped.txt"
  run hit-and-failure "$size" "$(seq_of 116 2 200)" --frames 201 --input "$work/throws.txt"
  run failure-to-game-over "$size" "$(seq_of 140 2 290)" --frames 291 --input "$work/throws.txt"

  # The first stage's last knife sticks on its last frame; the next board follows.
  end=$(last_frame --stages 1)
  run break-to-next-board "$size" "$(seq_of $((end - 4)) 2 $((end + 190)))" --autoplay --frames $((end + 191))
  run last-knife "$size" "$(seq_of $((end - 40)) 2 "$end")" --autoplay --frames $((end + 1))

  # Stage 5 of a first start pays an apple: its coin flies to the counter after the break.
  end=$(last_frame --stages 5)
  run coin-flight "$size" "$(seq_of "$end" 2 $((end + 150)))" --autoplay --frames $((end + 151))

  # Stage 5's break, the boss's board coming in and its first throws; then the boss's own break.
  prefs='{"STATE_SAVED_POINT": 5, "BOSS_SAVED_STATE": 5}'
  end=$(last_frame --stages 1)
  run boss-entrance "$size" "$(seq_of $((end + 60)) 2 $((end + 250)))" --autoplay --frames $((end + 251))
  end=$(last_frame --stages 2)
  run boss-defeat "$size" "$(seq_of $((end - 4)) 2 $((end + 120)))" --autoplay --frames $((end + 121))

  # Every band's sky on the home screen of its first stage, one frame each.
  mkdir -p "$work/skies-$size/frames"
  band=0
  while read -r stage boss; do
    prefs="{\"STATE_SAVED_POINT\": $stage, \"BOSS_SAVED_STATE\": $boss}"
    run sky "$size" "60" --frames 61
    mv "$work/sky-$size/frames/00060.png" "$work/skies-$size/frames/band-$(printf '%02d' "$band")-stage-$stage.png"
    band=$((band + 1))
  done < <(band_stages)

  # The bar and the badge with a knife affordable.
  prefs='{"knife_COINS": 30}'
  run home-progress "$size" "30 60" --frames 61

  # The milestones: each celebrated on a store that has not celebrated it yet.
  prefs=""
  end=$(last_frame --stages 1)
  run moment-first-clear "$size" "$(seq_of $((end - 2)) 4 $((end + 130)))" --autoplay --frames $((end + 131))
  stage=$(boss_stage 1)
  prefs="{\"STATE_SAVED_POINT\": $stage, \"BOSS_SAVED_STATE\": $stage, \"MomentFirstStageCleared\": 1}"
  end=$(last_frame --stages 2)
  run moment-first-boss "$size" "$(seq_of $((end - 2)) 4 $((end + 130)))" --autoplay --frames $((end + 131))
  stage=$(boss_stage 5)
  prefs="{\"STATE_SAVED_POINT\": $stage, \"BOSS_SAVED_STATE\": $stage, \"MomentFirstStageCleared\": 1,
    \"MomentFirstBossBeaten\": 1}"
  end=$(last_frame --stages 2)
  run moment-fifth-boss "$size" "$(seq_of $((end - 2)) 4 $((end + 130)))" --autoplay --frames $((end + 131))
  prefs='{"HIGHESTSTATE": 1, "MomentBestStage": 1, "STATE_SAVED_POINT": 2, "MomentFirstStageCleared": 1}'
  run moment-new-best "$size" "$(seq_of 200 4 330)" --frames 331 --input "$work/throws.txt"
  # The cheapest knife's cell (second in the grid's first row), then BUY.
  prefs='{"knife_COINS": 25}'
  { printf '60 tap %s\n' "$shop"; printf '100 tap %s\n' "$(at_middle "$size" -124 -91)"
    printf '130 tap %s\n' "$(at_middle "$size" 260 146)"; } >"$work/unlock.txt"
  run moment-new-knife "$size" "$(seq_of 126 4 250)" --frames 251 --input "$work/unlock.txt"

  for name in screens-home screens-settings screens-shop home-to-board gift gift-tapped hit-and-failure \
    failure-to-game-over last-knife break-to-next-board coin-flight boss-entrance boss-defeat skies home-progress \
    moment-first-clear moment-first-boss moment-fifth-boss moment-new-best moment-new-knife; do
    sheet "$name" "$size"
  done
done
echo "$out"
