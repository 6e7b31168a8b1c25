#!/usr/bin/env bash
# window_stop.sh PROGRAM OUT_DIR: SIGTERM or SIGINT closes the desktop window as its Quit does. The
# game is opened on a save and a recording (under Xvfb when there is no display), M mutes it (a
# setting the save keeps), then the signal comes: the program says it stopped and exits 128 + the
# signal, the save on disk holds the muted settings, and the recording ends with its quit line, so
# that `hoopsiege sim --script` replays it as recorded (a recording cut off by the signal would
# replay with status 3). Needs xdotool.
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
rm -rf "$out"
mkdir -p "$out"
fail() { echo "window_stop: $*" >&2; exit 1; }
set -m  # the game gets a process group of its own, where SIGINT is not ignored as in a background job
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; true' EXIT

# stop SIGNAL STATUS: plays, mutes, sends the signal and checks what the game left behind.
stop() {
  local signal=$1 status=$2 dir="$out/$1"
  mkdir -p "$dir"
  "$program" --size 270x480 --save-dir "$dir/save" --record "$dir/rec.jsonl" >"$dir/game.log" 2>&1 &
  game=$!
  local window
  window=$(timeout 30 xdotool search --sync --name "Hoop Siege" | head -1)
  sleep 3  # the loader, then the menu
  xdotool key --window "$window" m
  sleep 1
  kill -s "$signal" "$game"
  local got=0
  wait "$game" || got=$?
  game=
  [ "$got" = "$status" ] || fail "$signal: exit status $got, not $status: $(cat "$dir/game.log")"
  grep -qx "hoopsiege: stopped by SIG$signal" "$dir/game.log" || fail "$signal: no line saying so: $(cat "$dir/game.log")"
  python3 - "$dir/save/save.json" <<'PY' || fail "$signal: the save does not hold the muted settings: $(cat "$dir/save/save.json")"
import json, sys
ints = json.load(open(sys.argv[1]))["ints"]
sys.exit(0 if ints.get("settings.sound") == 0 and ints.get("settings.music") == 0 else 1)
PY
  tail -1 "$dir/rec.jsonl" | grep -q '"do":"quit","outcome"' || fail "$signal: the recording has no quit line: $(tail -c 300 "$dir/rec.jsonl")"
  "$program" sim --script "$dir/rec.jsonl" >"$dir/replay.log" 2>&1 || fail "$signal: the replay exited $?: $(cat "$dir/replay.log")"
}

stop TERM 143
stop INT 130
echo "window_stop: SIGTERM and SIGINT close the window with the save and the recording written whole"
