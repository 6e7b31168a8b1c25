#!/usr/bin/env bash
# scripts/check_wasm_size.sh refuses a file whose gzipped size is over the budget, and passes one
# under it: random bytes do not compress, so 400 KB of them are over the 276 KB budget.
#
#   wasm_budget_test.sh PATH/TO/check_wasm_size.sh
set -uo pipefail
check="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
head -c 409600 /dev/urandom >"$dir/big.wasm"
head -c 1024 /dev/urandom >"$dir/small.wasm"
failures=0

expect() {  # STATUS MESSAGE_PART FILE [BUDGET]
  local want=$1 part=$2
  shift 2
  local out status
  out=$("$check" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$part" <<<"$out"; then
    echo "FAILED: check_wasm_size.sh $* gave status $status (want $want, with '$part'):"
    echo "$out"
    failures=$((failures + 1))
  fi
}

expect 1 "over its gzipped budget of 282624 bytes" "$dir/big.wasm"
expect 0 "gzipped (budget 282624)" "$dir/small.wasm"
expect 1 "over its gzipped budget of 100 bytes" "$dir/small.wasm" 100
expect 2 "no file" "$dir/missing.wasm"
exit $((failures > 0))
