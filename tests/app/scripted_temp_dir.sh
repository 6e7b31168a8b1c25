#!/usr/bin/env bash
# scripted_temp_dir.sh PROGRAM OUT_DIR: a scripted desktop run (drawn offscreen; under Xvfb when
# there is no display) leaves nothing in the temporary directory: the save folder it makes when it
# is given none goes when it ends, also when it ends in failure. A folder it is given is the
# player's: it is used and kept, and no temporary one is made. A script given as - is read from
# standard input.
#
#   tests/render/screenshot/with_display.sh tests/app/scripted_temp_dir.sh build/debug/app/hoopsiege OUT
set -euo pipefail
program=$1
out=$2
rm -rf "$out"
mkdir -p "$out/tmp" "$out/saves"
fail() {
  echo "scripted_temp_dir: $*" >&2
  exit 1
}
left_behind() {
  local left
  left=$(ls -A "$out/tmp")
  [ -z "$left" ] || fail "$1 left in the temporary directory: $left"
}
# The menu after a second and a half, then a win (N), so that the run saves.
echo '{"at": 1.5, "do": "key", "key": "N"}' >"$out/win.jsonl"
run() { TMPDIR="$out/tmp" "$program" --script "$out/win.jsonl" --seconds 2.5 "$@"; }

run --screenshot "$out/shot.png" >"$out/plain.log" 2>&1 || fail "the run failed: $(cat "$out/plain.log")"
[ -s "$out/shot.png" ] || fail "no picture"
left_behind "a run without --save-dir"

# The picture cannot be written: the run fails after playing, and its folder still goes.
if run --screenshot "$out/no/such/folder/shot.png" >"$out/failed.log" 2>&1; then
  fail "writing the picture into a missing folder should fail"
fi
grep -q "cannot write" "$out/failed.log" || fail "unexpected failure: $(cat "$out/failed.log")"
left_behind "a run that failed"

run --save-dir "$out/saves" >"$out/given.log" 2>&1 || fail "the run with --save-dir failed: $(cat "$out/given.log")"
[ -s "$out/saves/save.json" ] || fail "the given folder holds no save"
left_behind "a run with --save-dir"
# The script from standard input ("-"), as the headless program reads one: it plays as from a file.
TMPDIR="$out/tmp" "$program" --script - --seconds 2.5 --save-dir "$out/stdin-save" <"$out/win.jsonl" >"$out/stdin.log" 2>&1 ||
  fail "the run with --script - failed: $(cat "$out/stdin.log")"
cmp -s "$out/saves/save.json" "$out/stdin-save/save.json" ||
  fail "the script read from standard input did not play as from its file: $(cat "$out/stdin-save/save.json")"
left_behind "a run with --script -"
echo "scripted_temp_dir: nothing left behind"
