#!/usr/bin/env bash
# record_replay.sh PROGRAM: a game played in the desktop window (X input from xdotool, under Xvfb
# when there is no display) is recorded with --record, then replayed headless with `hoopsiege sim`.
# The replay must end as the recording did: the same analytics calls (level_completed,
# level_failed ...), wave, kills, coins, wall health and frame count. Needs xdotool.
#
#   tests/render/screenshot/with_display.sh tests/app/record_replay.sh build/debug/app/hoopsiege [OUT_DIR]
set -euo pipefail
program=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
rm -rf "$out/save" "$out/rec.jsonl"
# Start from the second level (the first is the tutorial, whose steps hold the game): a headless
# run wins the first level into the save the window then opens, and the recording carries it.
echo '{"at": 2, "do": "key", "key": "N"}' >"$out/win.jsonl"
"$program" sim --save-dir "$out/save" --script "$out/win.jsonl" --seconds 3
before=$(wc -l <"$out/save/analytics.jsonl")  # the window's own analytics lines come after these
"$program" --size 540x960 --save-dir "$out/save" --record "$out/rec.jsonl" >"$out/game.log" 2>&1 &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT
window=$(timeout 30 xdotool search --sync --name "Hoop Siege" | head -1)
xdotool windowfocus "$window" || true
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.5}"; }  # window pixels (540 x 960 at 0,0)
sleep 3                  # the loader, then the menu
click 270 855 10         # PLAY: the second level's first wave walks in
click 270 480 2          # taps on the field
click 150 420 8
xdotool key p; sleep 2   # pause, and on again
xdotool key p; sleep 6
xdotool key Escape; sleep 1
click 270 594 3          # the pause overlay's RESTART LEVEL
click 270 855 12         # PLAY again
click 200 520 6
xdotool key n; sleep 3   # the developer key wins the level
xdotool key Escape; sleep 1
click 270 676 1          # the pause overlay's QUIT
for _ in $(seq 60); do kill -0 $game 2>/dev/null || break; sleep 0.5; done
if kill -0 $game 2>/dev/null; then echo "record_replay: the game did not quit" >&2; exit 1; fi
trap - EXIT
wait $game || { echo "record_replay: the recording game failed:" >&2; cat "$out/game.log" >&2; exit 1; }

tail -1 "$out/rec.jsonl" | grep -q '"do":"quit","outcome"' || { echo "record_replay: no outcome in the recording" >&2; exit 1; }
echo "recorded: $(grep -c '"frame"' "$out/rec.jsonl") input lines, $(tail -1 "$out/rec.jsonl" | sed 's/.*"outcome"://; s/}$//')"
# The replay checks the recorded outcome itself and exits 1 when it ends otherwise.
"$program" sim --script "$out/rec.jsonl" --trace "$out/replay-trace.jsonl" --dump "$out/replay-dump.json"
desktop=$(tail -n +$((before + 1)) "$out/save/analytics.jsonl" | sed 's/.*"event":"\([a-z_]*\)".*/\1/' | tr '\n' ' ')
replayed=$(grep '"ev":"analytics"' "$out/replay-trace.jsonl" | sed 's/.*"call":"\([a-z_]*\)".*/\1/' | tr '\n' ' ')
echo "desktop analytics: $desktop"
echo "replay analytics:  $replayed"
[ "$desktop" = "$replayed" ] || { echo "record_replay: analytics differ" >&2; exit 1; }
grep -q level_completed <<<"$replayed" || { echo "record_replay: the level was not completed" >&2; exit 1; }
echo "record_replay: the replay ended as the recorded game did"
