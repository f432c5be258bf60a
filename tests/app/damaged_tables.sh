#!/usr/bin/env bash
# Tables with extreme values: each case below rewrites one column of one table in a copy of the
# game folder (every row, or one row), then the automatic player plays a new game for FRAMES
# frames. A damaged table may spoil the game but never the program: the run ends normally (a game
# over is normal) and, under the sanitizers, without a report.
# usage: damaged_tables.sh QEL_TOOL GAME_ROOT FRAMES
set -euo pipefail
tool=$1
game=$2
frames=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A sanitizer's report must not be taken for the automatic player's game over (exit 1).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"
export HOME=$work/home XDG_DATA_HOME=$work/data

# file, column (the id is column 1), row (all: every row), value. Columns are counted by tabs.
cases=(
  "shop_goodsmaterial_kb.txt 3 all 2147483647"   # the find rate of every material category
  "shop_goodsmaterial.txt 3 all -2147483648"     # material ranks: find weight 13 - rank
  "shop_goodsmaterial.txt 3 all 2147483647"
  "character.txt 11 all 2147483647"              # dot cell width and height
  "character.txt 12 all 2147483647"
  "character.txt 11 all -2147483648"
  "character.txt 12 all -2147483647"
  "character.txt 21 all 2147483647"              # face cell width and height
  "character.txt 22 all -2147483648"
  "font_number.txt 4 all 2147483647"             # the advance of the number fonts
  "font_number.txt 2 all -2147483648"            # and their size
  "unit.txt 4 all 2147483647"                   # wage multipliers
  "unit.txt 11 all 2147483647"                  # growth of hit points
  "unit.txt 27 all 2147483647"                  # strength percent
  "unit.txt 36 all -2147483648"                 # earliest appearance
  "stage.txt 4 all 2147483647"                  # days
  "stage.txt 9 all 2147483647"                  # visitor base and busy-hours percent
  "stage.txt 10 all 2147483647"
  "shop_goods.txt 3 all -2147483648"            # development rank
  "shop_goods.txt 5 all 2147483647"             # price
  "shop_siire.txt 2 all 2147483647"             # a destination's base rank
  "shop_buy.txt 3 all 2147483647"               # an offer's rank and department
  "shop_buy.txt 6 all 2147483647"
  "unitskill.txt 5 all -2147483648"             # required department, grade
  "unitskill.txt 9 all 2147483647"
  "unitskill.txt 12 all -2147483648"            # cost, effect at the first and at the last level
  "unitskill.txt 15 all 2147483647"
  "unitskill.txt 16 all 2147483647"
)

copy=$work/game
failed=0
for c in "${cases[@]}"; do
  read -r file column row value <<<"$c"
  rm -rf "$copy"
  mkdir -p "$copy/data"
  for entry in "$game"/*; do
    [[ $(basename "$entry") == data ]] || ln -s "$entry" "$copy/"
  done
  cp -r "$game/data/." "$copy/data/"
  table=$copy/data/event/$file
  # Byte-wise (the tables are Shift-JIS): tabs and digits are the same in every encoding.
  LC_ALL=C awk -F'\t' -v OFS='\t' -v col="$column" -v row="$row" -v value="$value" '
    NR > 1 && $1 ~ /^[0-9]+$/ && (row == "all" || $1 == row) && NF >= col { $col = value }
    { print }' "$table" >"$table.new"
  mv "$table.new" "$table"
  status=0
  "$tool" playtest --root "$copy" --seed 3 --frames-max "$frames" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if ((status > 1)) || grep -q "runtime error\|Sanitizer" "$work/err.txt"; then
    echo "FAIL: $file column $column = $value: exit $status"
    grep -m3 -A12 "runtime error\|ERROR: AddressSanitizer" "$work/err.txt" || tail -20 "$work/err.txt"
    failed=$((failed + 1))
  fi
done
echo "damaged tables, $frames frames each: $((${#cases[@]} - failed)) passed, $failed failed"
((failed == 0))
