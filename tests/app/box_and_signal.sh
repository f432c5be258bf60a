#!/usr/bin/env bash
# The game in a real window (run under xvfb-run) that is asked to end (SIGTERM) while a message box
# is up, or while the settings write on the way out fails: either way it ends within seconds and
# says on standard error what the box said.
# usage: box_and_signal.sh QEL GAME_ROOT
set -euo pipefail
qel=$1
game=$2
work=$(mktemp -d)
trap 'kill -KILL $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

failed=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

# Starts the game with the extra arguments, waits until its window is there; sets $pid.
start() {
  "$qel" --root "$game" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 100); do
    xdotool search --pid "$pid" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "no window"; return 1
}

# Sends SIGTERM and waits up to five seconds; sets $status (999: still running).
terminate() {
  kill -TERM "$pid"
  status=999
  for _ in $(seq 25); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      return
    fi
    sleep 0.2
  done
  kill -KILL "$pid"
}

# 1. The "back to the title?" box is up (Escape) when the signal comes.
start --save-dir "$work/saves"
sleep 2
windows() { xdotool search --onlyvisible --name . 2>/dev/null | wc -l; }
before=$(windows)
xdotool windowfocus --sync "$(xdotool search --pid "$pid" | head -1)" 2>/dev/null || true
# The box has a window of its own; whether it was up when the signal came, the program's last
# words say.
for _ in $(seq 10); do
  xdotool key Escape
  for _ in $(seq 15); do
    sleep 0.2
    if (($(windows) > before)); then break 2; fi
  done
done
sleep 0.5
terminate
check "a box up: the program ends on SIGTERM (status $status)" test "$status" = 143
check "a box up: its text is on standard error" grep -q "the program was ended while this was shown" "$work/err"

# 2. The settings cannot be written (the save folder's parent is a file) and the signal ends the game:
# the failure is said on standard error, never left in a box nobody will answer.
echo "a file" >"$work/blocked"
start --save-dir "$work/blocked/saves"
sleep 2
terminate
check "a failing write: the program ends (status $status)" test "$status" != 999
# Either the first write's box was still up, or the write on the way out was said instead of shown.
check "a failing write: said on standard error" \
  grep -Eq "データの書き込みに失敗しました。 \((not shown: the program is ending|the program was ended while this was shown)\)" "$work/err"

echo "box and signal: $((4 - failed)) passed, $failed failed"
((failed == 0))
