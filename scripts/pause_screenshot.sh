#!/usr/bin/env bash
# pause_screenshot.sh PROGRAM OUT.png: the desktop window's pause overlay over a level in play, for
# docs/. The window is driven with X input (xdotool): a headless run first wins the tutorial into a
# fresh save, the window opens on it, PLAY, a few seconds of the wave, P, and F12 writes the window's
# picture (into the pictures folder, here one of its own). Run it on a display, or under
# tests/render/screenshot/with_display.sh (scripts/screenshots.sh does).
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
work=$(mktemp -d)
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
echo '{"at": 2, "do": "key", "key": "N"}' >"$work/win.jsonl"
"$program" sim --save-dir "$work/save" --script "$work/win.jsonl" --seconds 3 2>/dev/null
cd "$work"
XDG_PICTURES_DIR="$work/pictures" "$program" --size 540x960 --save-dir "$work/save" >"$work/game.log" 2>&1 &
game=$!
window=$(timeout 30 xdotool search --sync --name "Hoop Siege" | head -1)
xdotool windowfocus "$window" || true
sleep 3                                   # the loader, then the menu
xdotool mousemove 270 855 click 1; sleep 6  # PLAY: the first wave walks in
xdotool key p; sleep 1.5
xdotool key F12; sleep 1
[ -s pictures/hoopsiege-shot-1.png ] || { echo "pause_screenshot: no picture: $(cat game.log)" >&2; exit 1; }
mv pictures/hoopsiege-shot-1.png "$out"
echo "pause_screenshot: $out"
