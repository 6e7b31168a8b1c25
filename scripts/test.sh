#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit suites, scenarios and screenshot
# tests in the debug preset (the screenshots under Xvfb when there is no display), the same suites
# again under AddressSanitizer + UndefinedBehaviorSanitizer, the browser build, and the browser test
# (headless Chromium with a phone's screen and touch playing the browser build).
# `--quick` runs the debug suites only.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    *) echo "test.sh: unknown option '$arg' (use --quick)" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh --desktop --web --browser-tests

# CI has the machine to itself and uses every core; at a desk the presets' two jobs leave room for
# the rest (HS_JOBS overrides either).
if [ "${CI:-}" = "true" ]; then jobs="${HS_JOBS:-$(nproc)}"; else jobs="${HS_JOBS:-2}"; fi

run_preset() {
  echo "== $1: configure, build, test"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" --parallel "$jobs"
  ctest --preset "$1" --parallel "$jobs"
}

run_preset debug
[ "$quick" = 1 ] && exit 0
run_preset asan

echo "== web: configure and build"
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web --parallel "$jobs"
wasm=build/web/app/web/game.wasm
echo "game.wasm: $(stat -c %s "$wasm") bytes, $(gzip -9 -c "$wasm" | wc -c) gzipped"

echo "== browser: the game in headless Chromium on a phone"
(cd tests/browser && npm ci --no-audit --no-fund --silent)
HS_WEB_DIR="$PWD/build/web/app/web" HS_PROGRAM="$PWD/build/debug/app/hoopsiege" node --test tests/browser/play.test.mjs tests/browser/shell.test.mjs
echo "== all tests passed"
