#!/usr/bin/env bash
# Stands in for `hoopsiege` in the harness's own tests: `fake_sim.sh sim ... --fake-trace NAME`
# copies the trace file NAME of this folder to the --trace path and writes a small dump, so that a
# test can hand scenario_check any trace, a broken one included.
set -euo pipefail
here=$(dirname "$0")
trace='' dump='' source=''
while [ $# -gt 0 ]; do
  case "$1" in
    --trace) trace=$2; shift ;;
    --dump) dump=$2; shift ;;
    --fake-trace) source=$here/$2; shift ;;
  esac
  shift
done
cp "$source" "$trace"
echo '{"scene": "Level", "level": 1}' >"$dump"
