#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. Extra arguments go to the
# program (for example `scripts/run.sh --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --desktop
cmake --preset release >/dev/null
cmake --build --preset release --target hoopsiege
exec build/release/app/hoopsiege "$@"
