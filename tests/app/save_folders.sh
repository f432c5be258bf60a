#!/usr/bin/env bash
# qel-tool finds a game's records the way the game does: a build's game folder keeps them in the
# player's data folder and copies its old "save" folder over once; a game folder with its own save
# folder is portable. Only temporary folders are written: HOME and XDG_DATA_HOME point into one.
# usage: save_folders.sh QEL_TOOL BUILT_GAME_ROOT
set -euo pipefail
tool=$1
built=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data
passed=0 failed=0
not() { ! "$@"; }
check() {  # check WHAT COMMAND...: counts a failure instead of stopping
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $what"; failed=$((failed + 1)); fi
}

# A game folder made by the build, with saves in the old place: the sample game's files, linked.
game=$work/game
mkdir -p "$game/save"
for part in data resource bgm; do ln -s "$built/$part" "$game/$part"; done
cp "$built/game-name.txt" "$built/build-tree.txt" "$game/"
# Settings made by an earlier version of the game, in the game folder.
"$tool" run --root "$game" --frames 2 --keep-saves --save-dir "$work/earlier" >/dev/null
cp "$work/earlier/save0.dat" "$game/save/save0.dat"
cp "$game/save/save0.dat" "$work/original.dat"

"$tool" saves --root "$game" >"$work/saves1.txt"
check "saves shows the data folder" grep -qx "save folder: $work/data/qel/sample (user data folder)" "$work/saves1.txt"
check "saves shows what is still to copy" grep -q "^old folder: $game/save (1 files to copy over" "$work/saves1.txt"
check "saves made no folder" test ! -e "$work/data"

"$tool" run --root "$game" --frames 2 --keep-saves >"$work/run.txt"
check "the first start copies over and says so" \
  grep -qx "qel: copied 1 save file from $(realpath "$game/save") to $work/data/qel/sample (the old folder is left as it was)" "$work/run.txt"
check "the copy is in the data folder" test -f "$work/data/qel/sample/save0.dat"
check "the old place is left as it was" cmp -s "$game/save/save0.dat" "$work/original.dat"
check "the old place holds nothing new" test "$(ls "$game/save")" = save0.dat
"$tool" run --root "$game" --frames 2 --keep-saves >"$work/run2.txt"
check "only on the first start" test ! -s "$work/run2.txt"

"$tool" saves --root "$game" >"$work/saves2.txt"
check "saves lists the settings record" grep -Eq '^ +0  system +yes +- +- +[0-9]+:[0-9]{2}:[0-9]{2}$' "$work/saves2.txt"
check "record --slot reads the data folder" \
  test "$("$tool" record verify --slot 0 --root "$game")" = "valid system record"
check "record --slot reports a missing slot" \
  test "$("$tool" record verify --slot 4 --root "$game" || true)" = "rejected: file cannot be read"

# The same folder without the build's mark is a portable game: it plays from its own save folder.
rm "$game/build-tree.txt"
before=$(ls -l --time-style=full-iso "$work/data/qel/sample")
"$tool" run --root "$game" --frames 2 --keep-saves >/dev/null
check "portable: saves shows the game's own folder" \
  test "$("$tool" saves --root "$game" | head -1)" = "save folder: $game/save (portable)"
check "portable: the data folder is not touched" test "$(ls -l --time-style=full-iso "$work/data/qel/sample")" = "$before"
check "portable: the game's own settings are written" not cmp -s "$game/save/save0.dat" "$work/original.dat"
check "nothing written to the home folder" test ! -e "$HOME"

echo "$passed passed, $failed failed"
exit $((failed > 0))
