#!/usr/bin/env bash
# relocated_install_test.sh CMAKE BUILD_DIR WORK_DIR: installs the build into a prefix, moves the
# prefix, and runs the moved program from / with a fresh HOME: it finds its content beside itself,
# and reads that copy (a broken installed file is what it reports, though the source tree's is sound).
set -euo pipefail
cmake=$1 build=$2 work=$3
fail() { echo "relocated_install_test: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/home"
"$cmake" --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
program="$work/moved/bin/hoopsiege"
cd /
export HOME="$work/home"
unset HOOPSIEGE_SAVE_DIR XDG_DATA_HOME

version=$("$program" --version) || fail "--version exited with status $?"
grep -q '^hoopsiege [0-9]' <<<"$version" || fail "--version printed: $version"
grep -q 'MIT licence' <<<"$version" || fail "--version does not name the licence: $version"

dump=$("$program" sim --seconds 5 --dump - | tail -n 1) || fail "sim --seconds 5 exited with status $?"
grep -q '"scene": *"Level"' <<<"$dump" || fail "five seconds of the moved program did not reach the level: $dump"

echo '{' >"$work/moved/share/hoopsiege/content/levels.json"
status=0
err=$("$program" sim --seconds 1 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "a broken installed levels.json gave status $status, not 2: $err"
grep -q 'levels.json' <<<"$err" || fail "a broken installed levels.json was not reported: $err"
rm -rf "$work"
echo "relocated_install_test: the moved install ran from its own data"
