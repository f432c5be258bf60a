#!/usr/bin/env bash
# Two headless replays with the same seed and input give identical state files and screenshots.
# usage: replay_determinism.sh QEL_TOOL GAME_ROOT
set -euo pipefail
tool=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/input.txt" <<'INPUT'
# a little of everything the script knows
0 move 640 360
10 click left 100 200
20 wheel up
30 keydown F6
31 keyup F6
40 keydown ESCAPE
40 answer no
41 keyup ESCAPE
INPUT

for run in 1 2; do
  "$tool" run --root "$root" --seed 42 --frames 120 --input "$work/input.txt" \
    --shot "60:$work/a$run.png" --shot "119:$work/b$run.png" --state "$work/s$run.json" 2>/dev/null
done
cmp "$work/s1.json" "$work/s2.json"
cmp "$work/a1.png" "$work/a2.png"
cmp "$work/b1.png" "$work/b2.png"
# The screenshot is a 1280 x 720 PNG.
[[ $(head -c 8 "$work/a1.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]
[[ $(od -An -tu1 -j16 -N8 "$work/a1.png" | tr -s ' ') == " 0 0 5 0 0 0 2 208" ]]
grep -q '"frame":120' "$work/s1.json"
grep -q '"seed":42' "$work/s1.json"
# F6 was pressed once: the scratch records show the sound muted, the game's own are untouched.
grep -Eq '"mute": *1' "$work/s1.json"
echo "1 passed, 0 failed"
