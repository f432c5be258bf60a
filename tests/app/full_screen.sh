#!/usr/bin/env bash
# The game in a real window (run under xvfb-run, where no window manager carries out a request for
# full screen): made smaller by the player, Alt+Enter takes it to the whole display, and a second
# Alt+Enter gives back the window of the size it had; SDL's idea of the size and the window's agree
# all along, so the picture is letterboxed whole rather than cropped.
# usage: full_screen.sh QEL GAME_ROOT
set -euo pipefail
qel=$1
game=$2
work=$(mktemp -d)
trap 'kill -KILL $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

failed=0
"$qel" --root "$game" --save-dir "$work/saves" >"$work/out" 2>"$work/err" &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --pid "$pid" 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.2
done
[[ -n $window ]] || { echo "no window"; exit 1; }
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Waits up to five seconds for the window to take size $1.
expect_size() {
  local what=$1 want=$2
  for _ in $(seq 25); do
    [[ $(size) == "$want" ]] && { echo "ok: $what ($want)"; return; }
    sleep 0.2
  done
  echo "FAIL: $what: $(size), not $want"
  failed=$((failed + 1))
}
sleep 2
xdotool windowsize "$window" 900 700
expect_size "the player makes the window smaller" 900x700
xdotool windowfocus "$window" 2>/dev/null || true
screen=$(xdotool getdisplaygeometry | tr ' ' x)
xdotool key alt+Return
expect_size "Alt+Enter covers the display" "$screen"
xdotool key alt+Return
expect_size "a second Alt+Enter gives the window back its size" 900x700
echo "full screen: $((3 - failed)) passed, $failed failed"
((failed == 0))
