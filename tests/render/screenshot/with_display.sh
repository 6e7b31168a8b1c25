#!/usr/bin/env bash
# Runs the command on the current display, or on a private Xvfb server when there is none (CI runs
# as root with no display). Mesa's software rasteriser gives the GL ES 3 context either way.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
