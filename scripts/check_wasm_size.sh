#!/usr/bin/env bash
# Holds the browser build's download to its budget: a phone on a slow line fetches game.wasm gzipped.
#
#   scripts/check_wasm_size.sh [FILE] [BUDGET_BYTES]
#     FILE          default build/web/app/web/game.wasm
#     BUDGET_BYTES  gzipped size allowed, default 308224 (301 KB)
#
# Prints the sizes; exits 1 when the gzipped file is over the budget, 2 when there is no file.
set -euo pipefail
file="${1:-build/web/app/web/game.wasm}"
budget="${2:-308224}"
if [ ! -f "$file" ]; then
  echo "check_wasm_size.sh: no file $file (build the web preset first)" >&2
  exit 2
fi
size=$(stat -c %s "$file")
gzipped=$(gzip -9 -c "$file" | wc -c)
echo "$(basename "$file"): $size bytes, $gzipped gzipped (budget $budget)"
if [ "$gzipped" -gt "$budget" ]; then
  echo "check_wasm_size.sh: $file is $((gzipped - budget)) bytes over its gzipped budget of $budget bytes" >&2
  exit 1
fi
