#!/usr/bin/env bash
# Without --keep-saves, run and playtest work on a scratch save folder; when none can be made under
# TMPDIR they stop with a message and never fall back to the game's own save folder.
# usage: scratch_saves.sh QEL_TOOL GAME_ROOT
set -euo pipefail
tool=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A game folder of our own whose save folder must stay absent.
mkdir "$work/game"
for part in data resource bgm; do
  [[ -e "$game/$part" ]] && ln -s "$(cd "$game" && pwd)/$part" "$work/game/$part"
done

failed=0
for tmpdir in /proc "$work/no-such-folder"; do
  for command in "run --frames 5" "playtest --frames-max 5"; do
    status=0
    # shellcheck disable=SC2086
    TMPDIR="$tmpdir" "$tool" $command --root "$work/game" >"$work/out" 2>"$work/err" || status=$?
    what="TMPDIR=$tmpdir qel-tool $command"
    if [[ $status -ne 1 ]]; then
      echo "$what: exit status $status, expected 1"; failed=1
    fi
    if ! grep -q "^qel-tool ${command%% *}: .*\(scratch folder\|temporary folder\)" "$work/err"; then
      echo "$what: no clear message:"; cat "$work/err"; failed=1
    fi
    if [[ -e "$work/game/save" ]]; then
      echo "$what: wrote the game's own save folder:"; ls -l "$work/game/save"; failed=1
      rm -rf "$work/game/save"
    fi
  done
done
[[ $failed -eq 0 ]] && echo "4 cases passed"
exit $failed
