#!/usr/bin/env bash
# window_shot.sh PROGRAM OUT_DIR: the desktop window under X (Xvfb when there is no display) shows
# its icon and the desktop entry's window class, and F12 writes its picture into the pictures
# folder (here $XDG_PICTURES_DIR), else, with no pictures folder at all, into screenshots/ of the
# save folder; never into the working folder. Each run prints where the picture went. Needs
# xdotool and xprop.
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "$2")
rm -rf "$out"
mkdir -p "$out/home" "$out/cwd"
fail() { echo "window_shot: $*" >&2; exit 1; }
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; true' EXIT

# shoot LOG [ENV...]: opens the window, presses F12 once the game is drawing, and lets it close.
shoot() {
  local log=$1
  shift
  (cd "$out/cwd" && env -u XDG_PICTURES_DIR -u XDG_CONFIG_HOME HOME="$out/home" "$@" \
    "$program" --size 270x480 --save-dir "$out/save" --seconds 8 >"$log" 2>&1) &
  game=$!
  local window
  window=$(timeout 30 xdotool search --sync --name "Hoop Siege" | head -1)
  sleep 3  # the loader, then the menu; the icon is set after the first frame
  xprop -id "$window" WM_CLASS _NET_WM_ICON >"$log.props" || true
  xdotool key --window "$window" F12
  wait "$game" || fail "the window exited with status $?: $(cat "$log")"
  game=
}

shoot "$out/pictures.log" XDG_PICTURES_DIR="$out/pictures"
grep -qx "screenshot saved to $out/pictures/hoopsiege-shot-1.png" "$out/pictures.log" ||
  fail "the picture's line does not name the pictures folder: $(cat "$out/pictures.log")"
[ "$(head -c 4 "$out/pictures/hoopsiege-shot-1.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "no PNG in the pictures folder"
grep -q 'WM_CLASS(STRING) = "hoopsiege", "hoopsiege"' "$out/pictures.log.props" ||
  fail "the window's class is not the desktop entry's StartupWMClass: $(head -c 300 "$out/pictures.log.props")"
grep -q '_NET_WM_ICON(CARDINAL) = ' "$out/pictures.log.props" || fail "the window has no icon: $(head -c 300 "$out/pictures.log.props")"

# No pictures folder (no $XDG_PICTURES_DIR, no user-dirs.dirs, no ~/Pictures): the save's folder.
shoot "$out/fallback.log"
grep -qx "screenshot saved to $out/save/screenshots/hoopsiege-shot-1.png" "$out/fallback.log" ||
  fail "without a pictures folder the picture did not go to the save folder: $(cat "$out/fallback.log")"
[ -s "$out/save/screenshots/hoopsiege-shot-1.png" ] || fail "no picture in $out/save/screenshots"
[ -z "$(ls -A "$out/cwd")" ] || fail "the working folder got $(ls -A "$out/cwd")"
echo "window_shot: the window has its icon and class, and F12 wrote into the pictures folder, else the save folder"
