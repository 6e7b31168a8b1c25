#!/usr/bin/env bash
# first_frame.sh: start-up to first frame of the desktop program against a bare GLFW + GLES3
# window (bench/startup/bare_window.cpp), taken in turn, pair by pair, in one run.
#
#   bench/startup/first_frame.sh BUILD_DIR [PAIRS]      (e.g. build/release 9)
#
# Each program prints the time from its start to its first frame shown; the ratio is taken pair by
# pair and the medians printed. One X server (Xvfb when there is no display) serves every run, so
# that no run pays for starting one. The game runs with a fresh save folder each time.
set -euo pipefail
build=${1:?usage: first_frame.sh BUILD_DIR [PAIRS]}
pairs=${2:-9}
game="$build/app/hoopsiege"
bare="$build/bench/bare_window"
for p in "$game" "$bare"; do [ -x "$p" ] || { echo "first_frame.sh: no $p (build it)" >&2; exit 2; }; done
xvfb=""
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((100 + RANDOM % 800))
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi
work=$(mktemp -d)
trap '[ -n "$xvfb" ] && kill "$xvfb"; rm -rf "$work"' EXIT
ms() { sed -n 's/.*first frame after \([0-9.]*\) ms.*/\1/p'; }
"$bare" >/dev/null  # warm-up: the driver and the file cache
"$game" --first-frame --size 540x960 --save-dir "$work/warm" >/dev/null 2>&1
: >"$work/rows"
for i in $(seq "$pairs"); do
  b=$("$bare" | ms)
  g=$("$game" --first-frame --size 540x960 --save-dir "$work/save$i" 2>/dev/null | ms)
  echo "$g $b" >>"$work/rows"
  printf 'pair %d: game %s ms, bare window %s ms, ratio %.2f\n' "$i" "$g" "$b" "$(echo "$g / $b" | bc -l)"
done
python3 - "$work/rows" <<'PY'
import statistics, sys
rows = [tuple(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
g = statistics.median(r[0] for r in rows); b = statistics.median(r[1] for r in rows)
ratio = statistics.median(r[0] / r[1] for r in rows)
print(f"median: game {g:.1f} ms, bare window {b:.1f} ms, ratio (median of pairs) {ratio:.2f}")
PY
