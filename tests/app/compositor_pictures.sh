#!/usr/bin/env bash
# Frames made in memory by the compositor are the very pixels SDL's software renderer makes: the
# title and its menu over the backdrop, the prologue, the stage's opening and a business day, shot
# both ways and compared byte for byte.
# usage: compositor_pictures.sh QEL_TOOL GAME_ROOT NEW_GAME_REPLAY
set -euo pipefail
tool=$1
root=$2
replay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The new game's replay, then clicks through the opening conversation, the stage title and the
# tutorial's question.
cp "$replay" "$work/input.txt"
for ((frame = 1200; frame <= 2700; frame += 30)); do echo "$frame click left 640 300"; done >> "$work/input.txt"
run_frames=(150 200 260 420 900 1190 1300 1500 1800 2400 2790)
day_frames=(3000 4000 5000 6000)

for way in compositor sdl; do
  extra=()
  [[ $way == sdl ]] && extra=(--sdl-drawing)
  shots=()
  for f in "${run_frames[@]}"; do shots+=(--shot "$f:$work/$way-run-$f.png"); done
  "$tool" run --root "$root" --frames 2800 --input "$work/input.txt" "${shots[@]}" "${extra[@]}" >/dev/null
  shots=()
  for f in "${day_frames[@]}"; do shots+=(--shot "$f:$work/$way-day-$f.png"); done
  "$tool" playtest --root "$root" --stages 1 --frames-max 6001 "${shots[@]}" "${extra[@]}" >/dev/null || true
done

passed=0 failed=0
for f in "${run_frames[@]/#/run-}" "${day_frames[@]/#/day-}"; do
  if [[ -s "$work/sdl-$f.png" ]] && cmp -s "$work/compositor-$f.png" "$work/sdl-$f.png"; then
    passed=$((passed + 1))
  else
    echo "frame $f: the compositor's picture differs from SDL's" >&2
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
((failed == 0))
