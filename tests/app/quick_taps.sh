#!/usr/bin/env bash
# A key tapped between two frames (its press and release in the same frame of a script, as a fast
# tap reaches the game) counts like a key held for a few frames: Return on the title, and an arrow;
# a modifier counts with the key pressed while it was down.
# usage: quick_taps.sh QEL_TOOL GAME_ROOT
set -euo pipefail
tool=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data

state() {  # script text -> the state after 520 frames
  printf "$1" >"$work/input.txt"
  "$tool" run --root "$game" --frames 520 --input "$work/input.txt" --state "$work/state.json" 2>/dev/null
  md5sum <"$work/state.json"
}
failed=0
none=$(state "")
for key in RETURN DOWN; do
  tapped=$(state "400 keydown $key\n400 keyup $key\n")
  held=$(state "400 keydown $key\n404 keyup $key\n")
  if [[ $tapped == "$held" && $tapped != "$none" ]]; then echo "ok: a tapped $key acts as a held one"
  else echo "FAIL: a tapped $key"; failed=$((failed + 1)); fi
done
# Alt+Enter typed quickly: Alt let go in the same frame as Return goes down still switches to full
# screen (kept as the option), and does not reach the title as a plain Return.
quick=$(state "400 keydown LALT\n403 keydown RETURN\n403 keyup LALT\n404 keyup RETURN\n")
slow=$(state "400 keydown LALT\n403 keydown RETURN\n404 keyup RETURN\n406 keyup LALT\n")
if [[ $quick == "$slow" ]] && grep -q '"full_screen": *1' "$work/state.json"; then echo "ok: a quick Alt+Enter switches to full screen"
else echo "FAIL: a quick Alt+Enter"; failed=$((failed + 1)); fi
echo "quick taps: $((3 - failed)) passed, $failed failed"
((failed == 0))
