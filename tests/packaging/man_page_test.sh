#!/usr/bin/env bash
# man_page_test.sh PROGRAM PAGE: every option that `hoopsiege --help`, `hoopsiege sim --help` and
# `hoopsiege autoplay --help` print is in the manual page, so that an option added without its
# entry there fails here rather than going unseen.
set -euo pipefail
program=$1 page=$2
options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
documented=$(sed 's/\\-/-/g' "$page" | options)
missing=()
for command in "" sim autoplay; do
  # shellcheck disable=SC2086  # no subcommand is no word
  help=$("$program" $command --help) || { echo "man_page_test: hoopsiege $command --help failed" >&2; exit 1; }
  for option in $(options <<<"$help"); do
    grep -qx -- "$option" <<<"$documented" || missing+=("hoopsiege${command:+ $command} $option")
  done
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "man_page_test: not in $page: ${missing[*]}" >&2
  exit 1
fi
echo "man_page_test: every option of the three --help texts is in the manual page"
