#!/usr/bin/env bash
# Runs the command on the current display, or on a private Xvfb server when there is none (CI runs
# as root with no display). Mesa's software rasteriser gives the GL ES 3 context either way. The
# server picks a free display number itself (-displayfd), so that runs side by side (the CI's
# stages, other builds on the machine) never race for one, as `xvfb-run -a` can.
# -noreset: by default the server resets when its last client leaves, and a program that closes
# its display and opens it again (one test ending its window, the next making one) can meet the
# server mid-reset and fail to connect; under load that happened in CI.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "with_display.sh: Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
