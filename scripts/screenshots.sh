#!/usr/bin/env bash
# Draws the screenshots in docs/ with the desktop program's scripted runs (under Xvfb when there is
# no display): the menu, play in wave 3 with all three shooters, the skill cards, a result panel and
# the tutorial's coin step. Uses the release build (scripts/run.sh makes it); SIZE=WxH changes the
# picture size (keep 9:16).
set -euo pipefail
cd "$(dirname "$0")/.."
program="${HOOPSIEGE:-build/release/app/hoopsiege}"
size="${SIZE:-540x960}"
scripts=tests/render/scripts
shot() {  # name seconds [script]
  local args=(--size "$size" --seconds "$2" --screenshot "docs/$1.png")
  [ -n "${3:-}" ] && args+=(--script "$scripts/$3")
  tests/render/screenshot/with_display.sh "$program" "${args[@]}"
}
shot menu 2.0
shot play-wave3 54 wave3.jsonl
shot skill-cards 47.5 wave3.jsonl
shot result-panel 7.8 result.jsonl
shot tutorial-coin 17 tutorial_coin.jsonl
echo "screenshots written to docs/"
