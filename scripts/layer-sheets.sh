#!/usr/bin/env bash
# Contact sheets of every layer of the table, for looking at the screens by eye: one
# picture per language and screen shape (1080x1920 and 1080x2400 in English, Japanese and
# Russian), each layer shown in turn by plonkit-sim over whatever the game shows then (the
# home screen once the game has loaded), and the game screen over a game in play.
#   scripts/layer-sheets.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR holds plonkit-sim (build/dev by default); OUT_DIR gets the single pictures and
# the sheets (BUILD_DIR/sheets by default). Needs ImageMagick's montage. A layer the build
# does not register (or one that does not come where the script expects it) shows what
# lies under it, and its label says "not shown".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
out="${2:-$build/sheets}"
sim="$build/plonkit-sim"
[ -x "$sim" ] || { echo "layer-sheets: no plonkit-sim in $build (build it first)"; exit 2; }
command -v montage >/dev/null || { echo "layer-sheets: needs ImageMagick (scripts/setup.sh)"; exit 2; }
font="$(fc-match -f '%{file}' sans)"   # ImageMagick's own default font may be missing
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# The layers of the table in its order (the game screen comes last, over a game in play).
layers=(InternetOffUI OverUI PauseUI HomeUI Show20UI ContinueUI NewGameUI QuitUI
        SoftPauseUI RateUI ProtoColUI PropMaskUI PropUI SettingUI DailyChallengeUI InfoUI
        DailyPlayUI DailyRankUI DailyChallengeTrophy DailyChallengeInfo ATTUI GDPRUI)
start=720   # the game has loaded by then
each=160    # frames per layer: shown, grown in (and most timelines played), pictured, hidden
shot_after=150

mkdir -p "$out"
for lang in en_US ja_JP ru_RU; do
  for size in 1080x1920 1080x2400; do
    dir="$out/$lang-$size"
    rm -rf "$dir" && mkdir -p "$dir"
    script="$dir/script.txt"
    args=()
    frame=$start
    : > "$script"
    for l in "${layers[@]}"; do
      echo "$frame hide HomeUI" >> "$script"
      echo "$frame show $l" >> "$script"
      args+=(--shot "$((frame + shot_after)):$dir/$l.png" --dump "$((frame + shot_after)):$dir/$l.json")
      echo "$((frame + shot_after + 1)) hide $l" >> "$script"
      frame=$((frame + each))
    done
    # The game screen: a game in play from the home screen's play button (its opening
    # advert's tap-to-continue cover tapped away); then rows until one does not fit, the
    # revive offer over the full board, its close button, and the end screen after it.
    {
      echo "$frame show HomeUI"
      echo "$((frame + 90)) tapif HomeUI/ReplayBtn"
      echo "$((frame + 250)) tapif SoftPauseUI"
      echo "$((frame + 300)) tapif SoftPauseUI"
    } >> "$script"
    args+=(--shot "$((frame + 400)):$dir/GameUI.png" --dump "$((frame + 400)):$dir/GameUI.json")
    frame=$((frame + 420))
    for i in $(seq 0 11); do echo "$((frame + i * 30)) row" >> "$script"; done
    frame=$((frame + 12 * 30 + 120))
    args+=(--shot "$frame:$dir/ContinueUI-over-a-lost-game.png"
           --dump "$frame:$dir/ContinueUI-over-a-lost-game.json")
    echo "$((frame + 1)) tapif ContinueUI/Close" >> "$script"
    frame=$((frame + 600))
    args+=(--shot "$frame:$dir/OverUI-after-a-loss.png" --dump "$frame:$dir/OverUI-after-a-loss.json")
    "$sim" --frames "$((frame + 1))" --size "$size" --lang "$lang" --set turorial=1 \
      --data "$dir/data" --script "$script" "${args[@]}" > "$dir/sim.log" 2>&1 ||
      { echo "layer-sheets: plonkit-sim failed ($dir/sim.log)"; tail -5 "$dir/sim.log"; exit 1; }
    tiles=()
    for shot in "${layers[@]}" GameUI ContinueUI-over-a-lost-game OverUI-after-a-loss; do
      l="${shot%%-*}"
      label="$shot"
      python3 - "$dir/$shot.json" "$l" <<'EOF' || label="$shot (not shown)"
import json, sys
d = json.load(open(sys.argv[1]))
sys.exit(0 if sys.argv[2] in d.get("layersShown", []) else 1)
EOF
      tiles+=(-label "$label" "$dir/$shot.png")
    done
    montage "${tiles[@]}" -tile 6x -geometry 270x+8+8 -font "$font" -pointsize 14 \
      -background '#202020' -fill white "$out/sheet-$lang-$size.png"
    echo "layer-sheets: $out/sheet-$lang-$size.png"
  done
done
