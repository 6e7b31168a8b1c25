#!/usr/bin/env bash
# Runs each fuzz target (tests/fuzz: the save parser, the content loader and checker with a few
# seconds of play on accepted content, the script parser) for SECONDS each (default 60), built by
# the fuzz preset: clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh [SECONDS]
#
# Each run starts from the committed seed corpus and regression inputs; what it adds stays under
# build/fuzz/work. Prints the executions and coverage of each target. An input that crashes a target
# is copied into tests/fuzz/regressions/TARGET/ (commit it with the fix: the test suite replays it)
# and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in
  ''|*[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number (got '$seconds')" >&2; exit 2 ;;
esac

scripts/install-deps.sh --fuzz
if [ "${CI:-}" = "true" ]; then jobs="${HS_JOBS:-$(nproc)}"; else jobs="${HS_JOBS:-2}"; fi
work=build/fuzz/work
mkdir -p "$work"
cmake --preset fuzz >/dev/null
if ! cmake --build --preset fuzz --parallel "$jobs" >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  exit 1
fi

failed=0
# Mutations stay near the size of real inputs (a content file is at most 11 KB); the longer
# regression inputs are still replayed whole by the test suite.
declare -A max_len=([save]=8192 [content]=32768 [script]=8192)
for target in save content script; do
  corpus="$work/corpus/$target" crashes="$work/crashes/$target" log="$work/$target.log"
  mkdir -p "$corpus" "$crashes"
  status=0
  # The first folder receives new inputs; the committed ones are only read.
  ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$corpus" "tests/fuzz/corpus/$target" "tests/fuzz/regressions/$target" >"$log" 2>&1 || status=$?
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  inputs=$(find "$corpus" -type f | wc -l)
  echo "fuzz $target: ${seconds} s, ${execs:-?} executions, coverage ${cov:-?} edges (${ft:-?} features), ${inputs} inputs found"
  shopt -s nullglob
  found=("$crashes"/*)
  shopt -u nullglob
  if [ "$status" -ne 0 ] || [ ${#found[@]} -gt 0 ]; then
    failed=1
    echo "fuzz $target: FAILED (exit $status); the end of $log:" >&2
    tail -n 40 "$log" >&2
    for f in "${found[@]}"; do
      cp "$f" "tests/fuzz/regressions/$target/"
      echo "fuzz $target: kept $(basename "$f") in tests/fuzz/regressions/$target/" >&2
    done
  fi
done
exit "$failed"
