#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run again: packages that
# are already present are skipped, and apt is only asked when something is missing.
#
#   scripts/install-deps.sh                  build + test packages (compiler, CMake, GoogleTest, ...)
#   scripts/install-deps.sh --web            also the browser toolchain (emscripten, uglifyjs) and brotli
#   scripts/install-deps.sh --desktop        also the window, GL and audio libraries, Xvfb, and the X
#                                            tools the window tests drive and read it with
#   scripts/install-deps.sh --browser-tests  also Chromium and Node.js for the browser test
#   scripts/install-deps.sh --fuzz           also clang and its runtime (libFuzzer, sanitizers)
#   scripts/install-deps.sh --package        also what builds and checks the Debian package (dpkg-dev
#                                            for its library dependencies, lintian, desktop-file-utils,
#                                            appstream)
#   scripts/install-deps.sh --web-host       also nginx with its brotli module, which the deploy test
#                                            runs with docs/deploy/nginx.conf on the loopback address
#                                            (installed without starting the system's nginx service)
set -euo pipefail

packages=(
  g++ cmake make pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev fonts-dejavu-core zlib1g-dev
  libtweeny-dev libbullet-dev
)
for arg in "$@"; do
  case "$arg" in
    --web) packages+=(emscripten node-acorn uglifyjs brotli) ;;
    --desktop) packages+=(libglfw3-dev libopenal-dev libgles-dev libegl-dev xvfb xauth libgl1-mesa-dri xdotool x11-utils) ;;
    --browser-tests) packages+=(chromium nodejs npm) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --package) packages+=(dpkg-dev file lintian desktop-file-utils appstream) ;;
    --web-host) packages+=(nginx-core libnginx-mod-http-brotli-static) ;;
    *) echo "install-deps.sh: unknown option '$arg' (use --web, --desktop, --browser-tests, --fuzz, --package or --web-host)" >&2; exit 2 ;;
  esac
done

# A Node.js that came from elsewhere (with its own npm) serves as well as Debian's packages.
present() {
  case "$1" in
    nodejs) command -v node >/dev/null 2>&1 && return 0 ;;
    npm) command -v npm >/dev/null 2>&1 && return 0 ;;
  esac
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps.sh: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# A package's service (nginx's, listening on port 80 of every address) is not started by the
# install where nothing says so already: the tests run their own servers on the loopback address.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\n# install-deps.sh: no service starts while it installs\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
  "${sudo_cmd[@]}" chmod 755 "$policy"
  trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
