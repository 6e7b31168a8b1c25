#!/usr/bin/env bash
# replay_verdict.sh PROGRAM OUT_DIR: every program that replays a recording gives it the same
# verdict: `hoopsiege sim --script`, the desktop's `hoopsiege --script` (drawn offscreen) and its
# `--watch` (in a window; under Xvfb when there is no display). A recording that ends as recorded
# exits 0, one that ends otherwise 1 naming the field, one cut short before its quit line (or whose
# quit line has no outcome) 3 saying that its outcome was not checked; a plain script is checked
# against nothing and says nothing of a replay.
#
#   tests/render/screenshot/with_display.sh tests/app/replay_verdict.sh build/debug/app/hoopsiege OUT
set -euo pipefail
program=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
failures=0

# The script of each case: a recording's seed and three frames, and how it ends.
write_script() {
  local seed_and_frames='{"at":0,"do":"seed","seed":7}
{"at":0,"do":"frames","first":1,"dt":[0.02,0.02,0.02]}'
  case $1 in
    asRecorded) printf '%s\n' "$seed_and_frames" '{"at":0.06,"frame":4,"do":"quit","outcome":{"frame":3}}' ;;
    otherwise) printf '%s\n' "$seed_and_frames" '{"at":0.06,"frame":4,"do":"quit","outcome":{"frame":4}}' ;;
    cutShort) printf '%s\n' "$seed_and_frames" ;;
    quitWithoutOutcome) printf '%s\n' "$seed_and_frames" '{"at":0.06,"frame":4,"do":"quit"}' ;;
    plainScript) printf '%s\n' '{"at":0.1,"do":"key","key":"E"}' '{"at":0.2,"do":"quit"}' ;;
  esac
}

# name|exit status|what standard error says ("": nothing about a replay)
cases=(
  "asRecorded|0|the replay ended as recorded"
  "otherwise|1|frame: recorded 4, replayed 3"
  "cutShort|3|the replay's outcome was not checked"
  "quitWithoutOutcome|3|the replay's outcome was not checked"
  "plainScript|0|"
)

# check NAME HOW STATUS MESSAGE COMMAND...: runs the replay and holds it to the row.
check() {
  local name=$1 how=$2 status=$3 message=$4
  shift 4
  local log="$out/$name.$how.log" got=0
  "$@" >"$log" 2>"$log.err" || got=$?
  if [ "$got" != "$status" ]; then
    echo "replay_verdict: $name by $how exited $got, not $status: $(cat "$log.err")" >&2
    failures=$((failures + 1))
  elif [ -n "$message" ] && ! grep -qF "$message" "$log.err"; then
    echo "replay_verdict: $name by $how did not say '$message': $(cat "$log.err")" >&2
    failures=$((failures + 1))
  elif [ -z "$message" ] && grep -q "replay" "$log.err"; then
    echo "replay_verdict: $name by $how spoke of a replay: $(cat "$log.err")" >&2
    failures=$((failures + 1))
  fi
}

for row in "${cases[@]}"; do
  IFS='|' read -r name status message <<<"$row"
  write_script "$name" >"$out/$name.jsonl"
  check "$name" sim "$status" "$message" "$program" sim --save-dir "$out/$name-sim" --script "$out/$name.jsonl"
  check "$name" offscreen "$status" "$message" "$program" --save-dir "$out/$name-offscreen" --script "$out/$name.jsonl" --size 270x480
  check "$name" watch "$status" "$message" "$program" --save-dir "$out/$name-watch" --script "$out/$name.jsonl" --size 270x480 --watch
done
[ "$failures" = 0 ] || exit 1
echo "replay_verdict: the sim, the offscreen and the watched replay gave every recording the same verdict"
