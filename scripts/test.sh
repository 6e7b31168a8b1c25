#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, and tries every command the README gives.
# The work is split into stages that share nothing but the installed packages:
#
#   debug    the unit suites, scenarios, the harness's and the scripts' own tests, configuration
#            checks and the screenshot tests (under Xvfb when there is no display)
#   asan     the same suites under AddressSanitizer + UndefinedBehaviorSanitizer (without the window
#            and the screenshots, which never run there)
#   release  the release build as `scripts/run.sh` makes it (-Werror with optimisation), its suites,
#            and scripts/run.sh itself: --help, `sim --seconds 5`, the window under Xvfb for a few
#            seconds (with one line, the game's own, when there is no sound device)
#   web      the browser build, its gzipped size against its budget, the web server's own test
#            (what it serves and refuses), the deploy folder's test (what it holds, and the same
#            headers from the project's server and from nginx with docs/deploy/nginx.conf: nginx is
#            installed for this stage only), the browser tests (headless Chromium with a phone's
#            screen and touch: play under the page's Content-Security-Policy, the shell, the device,
#            axe-core on every state of the page), and `scripts/run.sh --web` serving the game
#   fuzz     the fuzz preset (clang, libFuzzer, both sanitizers) and each fuzz target for a short,
#            bounded time: HS_FUZZ_SECONDS each (default 20); scripts/fuzz.sh says more. Then the
#            whole tree built with clang (CC=clang CXX=clang++, the debug settings, in build/clang)
#            and its unit and scenario suites
#   package  the Debian package and the tarball (`cpack --preset package`, a release build without
#            the fallback on the source and build trees), each unpacked into an empty folder and run
#            from / with a fresh HOME (--version, `sim --seconds 5`, the window for a few seconds),
#            lintian, desktop-file-validate and appstreamcli on what they hold, and the README's
#            `apt-get install` of the package simulated
#
# Stages run side by side as far as the cores allow. Each writes build/ci/STAGE.log, printed when
# the stage fails; a line per stage gives its result and time, and the script fails when any stage
# fails.
#
#   scripts/test.sh [--quick] [STAGE...]   STAGEs: debug asan release web fuzz package (default: all)
#     --quick    the debug stage only
#   HS_JOBS      build and test jobs per stage (default 2; on CI, $CI=true, the cores shared out)
#   HS_STAGES    stages at a time (default: as many as the cores hold at HS_JOBS jobs each)
set -euo pipefail
cd "$(dirname "$0")/.."
all_stages=(asan debug release web fuzz package)  # the longest first
stages=()
for arg in "$@"; do
  case "$arg" in
    --quick) stages=(debug) ;;
    debug | asan | release | web | fuzz | package) stages+=("$arg") ;;
    *) echo "test.sh: unknown option '$arg' (use --quick or stage names: ${all_stages[*]})" >&2; exit 2 ;;
  esac
done
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")

scripts/install-deps.sh --desktop --web --browser-tests --fuzz --package

cores=$(nproc)
if [ "${CI:-}" = "true" ]; then
  jobs="${HS_JOBS:-$((cores / ${#stages[@]} > 2 ? cores / ${#stages[@]} : 2))}"
else
  jobs="${HS_JOBS:-2}"
fi
at_once="${HS_STAGES:-$((cores / jobs > 1 ? cores / jobs : 1))}"

# A fresh clone compiles from the cache of earlier ones: paths inside the clone hash as relative.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export NODE_PATH=/usr/share/nodejs

logs=build/ci
rm -rf "$logs"
mkdir -p "$logs"

# step NAME COMMAND...: runs one step of a stage and notes its time in the stage's log.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "---- $name: $*"
  "$@"
  echo "---- $name: done in $((SECONDS - start)) s" | tee -a "$step_times"
}

# fail MESSAGE: ends the stage with a message saying what went wrong.
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

preset() {  # PRESET: configure, build and run the suites of one preset
  step configure cmake --preset "$1"
  step build cmake --build --preset "$1" --parallel "$jobs"
  step test ctest --preset "$1" --parallel "$jobs"
}

stage_debug() { preset debug; }
stage_asan() { preset asan; }
stage_fuzz() {
  step fuzz env HS_JOBS="$jobs" scripts/fuzz.sh "${HS_FUZZ_SECONDS:-20}"
  step "clang configure" configure_clang
  step "clang build" cmake --build build/clang --parallel "$jobs"
  step "clang test" ctest --test-dir build/clang --parallel "$jobs" --output-on-failure -L 'unit|scenario'
}

# The fuzz preset builds only the fuzz targets; a user may build everything with clang, as
# CC=clang CXX=clang++ gives it. Code that clang refuses (or behaves otherwise under it) shows here.
configure_clang() {
  CC=clang CXX=clang++ cmake --preset debug -B build/clang >/dev/null
  grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/clang/CMakeCache.txt ||
    fail "build/clang was configured with another compiler: remove it and run again"
}

stage_release() {
  preset release
  step "run.sh --help" smoke_help
  step "run.sh sim" smoke_sim
  step "run.sh window" smoke_window
}

smoke_help() {
  local out
  out=$(scripts/run.sh --help) || fail "scripts/run.sh --help exited with status $?"
  grep -q '^usage: hoopsiege' <<<"$out" || fail "scripts/run.sh --help printed no usage: $out"
}

smoke_sim() {
  scripts/run.sh sim --seconds 5 || fail "scripts/run.sh sim --seconds 5 exited with status $?"
  local dump
  dump=$(scripts/run.sh sim --seconds 5 --dump - | tail -n 1) || fail "scripts/run.sh sim --dump - exited with status $?"
  grep -q '"scene": *"Level"' <<<"$dump" || fail "five seconds of the headless game did not reach the level scene: $dump"
}

# The README's first command: the game in a window (Xvfb's when there is no display) for a few
# seconds. With no sound device it may say so in one line of its own, and nothing else on stderr.
smoke_window() {
  local dir out err
  dir=$(mktemp -d)
  out="$dir/stdout" err="$dir/stderr"
  tests/render/screenshot/with_display.sh scripts/run.sh --seconds 4 --save-dir "$dir/save" >"$out" 2>"$err" ||
    fail "scripts/run.sh --seconds 4 exited with status $?: $(cat "$err")"
  cat "$out" "$err"
  grep -Eq '^hoopsiege: window closed after 4 s, [1-9][0-9]* frames$' "$out" || fail "the window stepped no frames"
  if [ "$(wc -l <"$err")" -gt 1 ] || grep -qv '^hoopsiege: ' "$err"; then
    fail "the window printed more than the game's own line on stderr: $(cat "$err")"
  fi
  rm -rf "$dir"
}

stage_web() {
  step configure cmake --preset web
  step build cmake --build --preset web --parallel "$jobs"
  step "size budget" scripts/check_wasm_size.sh build/web/app/web/game.wasm
  step "web server test" env HS_WEB_DIR="$PWD/build/web/dist" node --test tests/browser/web_server.test.mjs
  step "npm ci" bash -c 'cd tests/browser && npm ci --no-audit --no-fund --silent'
  step "install nginx" scripts/install-deps.sh --web-host
  step "deploy test" env HS_WEB_DIR="$PWD/build/web/dist" HS_NGINX=/usr/sbin/nginx node --test tests/browser/deploy.test.mjs
  # The shell's browser test replays the page's recording in the headless program: a build of its
  # own here, so that this stage needs no other.
  step "host program" build_host_program
  step "browser test" env HS_WEB_DIR="$PWD/build/web/dist" HS_PROGRAM="$PWD/build/web-host/app/hoopsiege" \
    node --test tests/browser/play.test.mjs tests/browser/shell.test.mjs tests/browser/device.test.mjs tests/browser/a11y.test.mjs
  step "run.sh --web" smoke_web
}

build_host_program() {
  cmake --preset release -B build/web-host -DHS_WINDOW=OFF -DHS_BUILD_TESTS=OFF -DHS_BUILD_BENCH=OFF >/dev/null
  cmake --build build/web-host --target hoopsiege --parallel "$jobs"
}

# `scripts/run.sh --web PORT` builds and serves the browser game: its page and wasm (by the name
# the page gives it) must answer.
smoke_web() {
  local port pid answered=0
  port=$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); })')
  # A session of its own, so that stopping it stops the build it may still be running too.
  setsid scripts/run.sh --web "$port" &
  pid=$!
  for _ in $(seq 600); do
    if node -e 'fetch(process.argv[1]).then((r) => process.exit(r.ok ? 0 : 1), () => process.exit(1))' \
      "http://127.0.0.1:$port/" 2>/dev/null; then
      answered=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  local wasm=0
  if [ "$answered" = 1 ]; then
    node -e 'fetch(process.argv[1]).then((r) => r.text()).then((page) => fetch(new URL(/href="(game[^"]*\.wasm)"/.exec(page)[1], process.argv[1])))
      .then(async (r) => process.exit(r.ok && (await r.arrayBuffer()).byteLength > 0 ? 0 : 1), () => process.exit(1))' \
      "http://127.0.0.1:$port/" && wasm=1
  fi
  kill -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$answered" = 1 ] || fail "scripts/run.sh --web $port did not serve the page"
  [ "$wasm" = 1 ] || fail "scripts/run.sh --web $port did not serve game.wasm"
  echo "scripts/run.sh --web served the page and game.wasm on port $port"
}

# The packages as a user gets them: built from their own configuration (no way back to this tree),
# unpacked into empty folders, run from there, and checked by Debian's and freedesktop's validators.
stage_package() {
  step configure cmake --preset package
  step build cmake --build --preset package --parallel "$jobs"
  rm -f build/package/hoopsiege_*.deb build/package/hoopsiege-*.tar.gz  # an older version's
  step cpack cpack --preset package
  local deb tarball
  deb=$(ls build/package/hoopsiege_*.deb)
  tarball=$(ls build/package/hoopsiege-*.tar.gz)
  step "unpacked .deb" run_unpacked_deb "$deb"
  step "unpacked tarball" run_unpacked_tarball "$tarball"
  step lintian lintian --fail-on error,warning --display-info "$deb"
  # The README's install command, simulated: apt can resolve what the package depends on.
  step "apt-get install --simulate" apt-get install --simulate "./$deb"
  step validators validate_unpacked "$deb"
}

# installed_program_runs PROGRAM: --version, five seconds headless and four in a window (which
# needs the baked font), run from / with a HOME of its own, nothing of this tree's on its paths.
installed_program_runs() {
  local program=$1 here=$PWD dir out
  dir=$(mktemp -d)
  mkdir "$dir/home"
  # The build's own folders must not be named in the program: it could fall back on them.
  if grep -qF "$PWD" "$program"; then fail "$program names $PWD: it could find this tree's files"; fi
  out=$(cd / && env -i PATH=/usr/bin:/bin HOME="$dir/home" "$program" --version) || fail "$program --version: status $?"
  echo "$out"
  grep -q '^hoopsiege [0-9].*' <<<"$out" && grep -q 'MIT licence' <<<"$out" || fail "--version did not give the version and the licence"
  out=$(cd / && env -i PATH=/usr/bin:/bin HOME="$dir/home" "$program" sim --seconds 5 --dump - | tail -n 1) ||
    fail "$program sim --seconds 5: status $?"
  grep -q '"scene": *"Level"' <<<"$out" || fail "five seconds of the installed game did not reach the level: $out"
  echo "sim --seconds 5 reached the level"
  (cd / && HOME="$dir/home" "$here/tests/render/screenshot/with_display.sh" "$program" --seconds 4 >"$dir/window.log" 2>&1) ||
    fail "the installed window: status $?: $(cat "$dir/window.log")"
  grep -E '^hoopsiege: window closed after 4 s, [1-9][0-9]* frames$' "$dir/window.log" || fail "the installed window stepped no frames"
  rm -rf "$dir"
}

# The Debian package's files, unpacked into an empty folder rather than installed.
run_unpacked_deb() {
  local root
  root=$(mktemp -d)
  dpkg-deb -x "$1" "$root"
  installed_program_runs "$root/usr/games/hoopsiege"
  rm -rf "$root"
}

# The tarball is relocatable: it runs from wherever it was unpacked.
run_unpacked_tarball() {
  local root
  root=$(mktemp -d)
  tar -xzf "$1" -C "$root"
  installed_program_runs "$(ls -d "$root"/hoopsiege-*/)games/hoopsiege"
  rm -rf "$root"
}

# desktop-file-validate and appstreamcli on the desktop entry and the metainfo the package installs.
validate_unpacked() {
  local root
  root=$(mktemp -d)
  dpkg-deb -x "$1" "$root"
  desktop-file-validate "$root"/usr/share/applications/*.desktop
  # --no-net: the screenshots' addresses are checked for their form only (CI has no network).
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
  rm -rf "$root"
}

# run_stage NAME: the stage in a subshell of its own, its output in its log; writes NAME.result.
run_stage() {
  local name=$1 start=$SECONDS rc
  step_times="$logs/$name.steps"
  : >"$step_times"
  set +e
  (set -e; "stage_$name") >"$logs/$name.log" 2>&1 </dev/null
  rc=$?
  set -e
  echo "$rc $((SECONDS - start))" >"$logs/$name.result"
}

minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

report() {  # NAME: one line for a finished stage, and its log when it failed
  local name=$1 rc secs steps
  read -r rc secs <"$logs/$name.result"
  steps=$(sed -n 's/^---- \(.*\): done in \([0-9]*\) s$/\1 \2s/p' "$logs/$name.steps" | paste -sd, - | sed 's/,/, /g')
  if [ "$rc" = 0 ]; then
    printf '== %-8s ok      %s  (%s)\n' "$name" "$(minutes "$secs")" "$steps"
  else
    printf '== %-8s FAILED  %s  (%s)\n' "$name" "$(minutes "$secs")" "$steps"
    echo "---- $name: the first lines that name an error:"
    grep -E -m 12 'error:|Error [0-9]|FAILED|Failed|\*\*\*|^not ok|ERROR: ' "$logs/$name.log" | sed "s/^/$name| /" || true
    echo "---- $logs/$name.log, last 150 lines:"
    tail -n 150 "$logs/$name.log" | sed "s/^/$name| /"
    echo "---- end of $name"
  fi
}

echo "== stages ${stages[*]}: up to $at_once at a time, $jobs jobs each; logs in $logs/"
started=$SECONDS
pending=("${stages[@]}")
declare -A launched=() reported=()
while [ ${#reported[@]} -lt ${#stages[@]} ]; do
  # Report the stages that ended, then start waiting ones in the room they left.
  for name in "${!launched[@]}"; do
    if [ -z "${reported[$name]:-}" ] && [ -f "$logs/$name.result" ]; then
      report "$name"
      reported[$name]=1
    fi
  done
  while [ ${#pending[@]} -gt 0 ] && [ $((${#launched[@]} - ${#reported[@]})) -lt "$at_once" ]; do
    run_stage "${pending[0]}" &
    launched[${pending[0]}]=1
    pending=("${pending[@]:1}")
  done
  [ ${#reported[@]} -lt ${#stages[@]} ] && sleep 1
done
wait

failed=()
for name in "${stages[@]}"; do
  read -r rc _ <"$logs/$name.result"
  [ "$rc" = 0 ] || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== FAILED: ${failed[*]} (all stages in $(minutes $((SECONDS - started))))"
  exit 1
fi
echo "== all tests passed: ${stages[*]} in $(minutes $((SECONDS - started)))"
