#!/usr/bin/env bash
# A restless player from the title into a new game: the scripted start of a new game, then random
# pointer moves, clicks of both buttons, wheel turns and keys on every few frames until FRAMES. The
# run must end normally (under the sanitizers: without a report) with the new game started.
# usage: random_soak.sh QEL_TOOL GAME_ROOT NEW_GAME_SCRIPT FRAMES SEED
set -euo pipefail
tool=$1
game=$2
start=$3
frames=$4
seed=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  cat "$start"
  # From frame 1200 on (the main screen has been asked for by then): random input. F12 and Escape
  # are left out, so that the player stays in the game rather than leaving for the title.
  awk -v seed="$seed" -v frames="$frames" 'BEGIN {
    srand(seed)
    split("LCTRL UP DOWN LEFT RIGHT RETURN SPACE F6", keys, " ")
    for (f = 1200; f < frames; f += 1 + int(rand() * 6)) {
      r = rand()
      x = int(rand() * 1400) - 60; y = int(rand() * 800) - 40
      if (r < 0.40) print f, "move", x, y
      else if (r < 0.70) print f, "click left", x, y
      else if (r < 0.80) print f, "click right", x, y
      else if (r < 0.88) print f, "wheel", (rand() < 0.5 ? "up" : "down")
      else { k = keys[1 + int(rand() * 8)]; print f, "keydown", k; print f + 1 + int(rand() * 20), "keyup", k }
    }
  }'
} >"$work/input.txt"

"$tool" run --root "$game" --seed "$seed" --frames "$frames" --input "$work/input.txt" \
  --shot "$((frames / 2)):$work/middle.png" --shot "$((frames - 1)):$work/last.png" --state "$work/state.json"
grep -q "\"frame\":$frames" "$work/state.json"
grep -Eq '"games_started": *1' "$work/state.json"
echo "$frames frames of random input, seed $seed: 1 passed"
