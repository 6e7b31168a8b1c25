#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the unit suites in the debug preset, the same
# suites again under AddressSanitizer + UndefinedBehaviorSanitizer, and a compile of the browser build.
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

scripts/install-deps.sh --desktop --web

run_preset() {
  echo "== $1: configure, build, test"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1"
}

run_preset debug
[ "$quick" = 1 ] && exit 0
run_preset asan

echo "== web: configure and build"
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
echo "== all tests passed"
