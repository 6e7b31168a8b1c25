#!/usr/bin/env bash
# Holds the browser build's download to its budget: a phone on a slow line fetches game.wasm
# compressed, gzip or brotli as the server offers them.
#
#   scripts/check_wasm_size.sh [FILE] [BUDGET_BYTES]
#     FILE          default build/web/app/web/game.wasm
#     BUDGET_BYTES  gzipped size allowed, default 282624 (276 KB)
#
# Prints the sizes (brotli's too where brotli is installed, as scripts/install-deps.sh --web does);
# exits 1 when the gzipped file is over the budget, 2 when there is no file.
#
# The budget is the size game.wasm came to when the browser build stopped reading JSON content
# (266,612 bytes gzipped, from 307,339: the content is baked at build time, docs/content.md) with
# about 15 KB of room for the features that come next. Gzip is what every server can send, so it
# is the figure held; brotli, some 20 % smaller, is printed beside it.
set -euo pipefail
file="${1:-build/web/app/web/game.wasm}"
budget="${2:-282624}"
if [ ! -f "$file" ]; then
  echo "check_wasm_size.sh: no file $file (build the web preset first)" >&2
  exit 2
fi
size=$(stat -c %s "$file")
gzipped=$(gzip -9 -c "$file" | wc -c)
brotli_size=""
if command -v brotli >/dev/null 2>&1; then
  brotli_size=", $(brotli -c -q 11 "$file" | wc -c) brotli"
fi
echo "$(basename "$file"): $size bytes, $gzipped gzipped (budget $budget)$brotli_size"
if [ "$gzipped" -gt "$budget" ]; then
  echo "check_wasm_size.sh: $file is $((gzipped - budget)) bytes over its gzipped budget of $budget bytes" >&2
  exit 1
fi
