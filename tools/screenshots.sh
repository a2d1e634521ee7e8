#!/usr/bin/env bash
# Makes the gallery under docs/gallery/: the game's screens as a player sees them at 450 x 800,
# each played in the window under its own Xvfb with scripted taps or the bot, on a fresh
# profile under a temporary data folder (the daily reward's profile was last played a day
# earlier, under faketime). Needs a release build (tools/play.sh or cmake --build --preset
# release) and xvfb-run; faketime for the daily reward.
#
#   tools/screenshots.sh [OUT_DIR]      (default: docs/gallery)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/release/tarvolo"
out="${1:-$root/docs/gallery}"
[[ -x "$game" ]] || { echo "no game at $game: build the release preset first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Points are pixels from the bottom left of the 450 x 800 window.
readonly PLAY=225,150 SKIP=225,148 ARMORY=120,258 OUTFITS=330,258 LUCKY_SLOT=49,628 FREE_SPIN=129,310
readonly DUEL=408,560 NO_THANKS=225,256

# shot NAME FRAMES [game arguments...]: plays FRAMES frames on a new profile, saves NAME.png.
shot() {
  local name="$1" frames="$2"
  shift 2
  local data="$scratch/$name"
  mkdir -p "$data"
  if [[ "${PREVIOUS_DAY:-}" == 1 ]]; then
    # The profile's last visit a day ago, so that today's start pays the daily reward.
    FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f -1d "$game" --headless --data-dir "$data" --frames 300 >/dev/null 2>&1
  fi
  xvfb-run -a -s '-screen 0 450x800x24' "$game" --data-dir "$data" --seed 3 --screenshot "$out/$name.png" \
    --frames "$frames" "$@" >"$scratch/$name.log" 2>&1 || { cat "$scratch/$name.log" >&2; return 1; }
  echo "$out/$name.png"
}

shot loading 40
shot home 150
shot level-aiming 480 --tap-at "150@$PLAY,310@$SKIP"
shot level-shot 473 --tap-at "150@$PLAY,310@$SKIP,470"
shot head-shot 1625 --autoplay
shot boss 1600 --autoplay
# Shots fired at fixed moments rather than on the mark, then the continue declined.
shot game-over 1150 --tap-at "150@$PLAY,310@$SKIP,445,600,1050@$NO_THANKS"
shot armory 240 --tap-at "150@$ARMORY"
shot wardrobe 240 --tap-at "150@$OUTFITS"
shot slot-machine 270 --tap-at "150@$LUCKY_SLOT,230@$FREE_SPIN"
shot duel 220 --tap-at "150@$DUEL"
# The bot clears three levels, which completes the first wanted list: its reward wheel turns.
# The frames of the autoplayed shots follow the content's tuning: after a change, look at the
# pictures and move the frame where needed.
shot wheel 3440 --autoplay
if command -v faketime >/dev/null; then
  PREVIOUS_DAY=1 shot daily-reward 200
else
  echo "faketime is missing: no daily reward screenshot" >&2
fi
