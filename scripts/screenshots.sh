#!/usr/bin/env bash
# Draws the screenshots in docs/ with the desktop program's scripted runs (under Xvfb when there is
# no display): the menu, play in wave 3 with all three shooters, the skill cards, a result panel, the
# tutorial's coin step and the cards dealt as the level is won (above the success panel); and the
# window's pause overlay (scripts/pause_screenshot.sh, xdotool).
# docs/pause-phone.png comes from the browser test (HS_DOCS_SHOTS=docs, tests/browser/shell.test.mjs).
# Uses the release build (scripts/run.sh makes it); SIZE=WxH changes the picture size (keep 9:16).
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
shot cards-at-a-win 4 cards_at_a_win.jsonl
# The pause overlay is the window's (the shell's), not a scripted run's: X input drives a window.
tests/render/screenshot/with_display.sh scripts/pause_screenshot.sh "$program" docs/pause-desktop.png

# The views a player sees, at a 9:16 screen's size and at a 19.5:9 phone's (390 x 844 points at 3
# pixels each), in docs/views/: the menu, wave 1, the last wave of a level with most of its enemies
# alive, the skill cards, the fail panel and the success panel; the success panel's records card
# for a win that beats two records (harbour_won.jsonl played from the save of records_earlier.jsonl)
# and the menu's records view.
mkdir -p docs/views
records_win=$(mktemp)
trap 'rm -f "$records_win"' EXIT
cat "$scripts/records_earlier.jsonl" "$scripts/harbour_won.jsonl" >"$records_win"
for size in 1080x1920 1170x2532; do
  view() {  # name seconds script
    tests/render/screenshot/with_display.sh "$program" --size "$size" --seconds "$2" --script "$scripts/$3" \
      --screenshot "docs/views/$size-$1.png" >/dev/null
  }
  view menu 12.5 upgrades.jsonl
  view wave1 16.5 wave1.jsonl
  view last-wave 166.5 harbour_won.jsonl
  view skill-cards 47.5 wave3.jsonl
  view fail-panel 165.5 lost.jsonl
  view success-panel 186.5 harbour_won.jsonl
  tests/render/screenshot/with_display.sh "$program" --size "$size" --seconds 186.5 --script "$records_win" \
    --screenshot "docs/views/$size-success-stars.png" >/dev/null
  view records 2.5 records_view.jsonl
done
echo "screenshots written to docs/ and docs/views/"
