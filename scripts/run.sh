#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game in a window. Extra
# arguments go to the program (for example `scripts/run.sh --fullscreen`, `scripts/run.sh --help`,
# or `scripts/run.sh sim --seconds 10 --trace -` for the headless game).
#
#   scripts/run.sh --web [PORT]   builds the browser game instead and serves it on
#                                 http://127.0.0.1:PORT/ (default 8080) until stopped with Ctrl-C
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--web" ]; then
  port="${2:-8080}"
  scripts/install-deps.sh --web
  export NODE_PATH=/usr/share/nodejs
  cmake --preset web >/dev/null
  cmake --build --preset web --target web_app
  exec node scripts/serve_web.mjs build/web/dist "$port"
fi

scripts/install-deps.sh --desktop
cmake --preset release >/dev/null
cmake --build --preset release --target hoopsiege
exec build/release/app/hoopsiege "$@"
