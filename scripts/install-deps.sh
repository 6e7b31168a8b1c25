#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run again: packages that
# are already present are skipped, and apt is only asked when something is missing.
#
#   scripts/install-deps.sh            build + test packages (compiler, CMake, GoogleTest, ...)
#   scripts/install-deps.sh --web      also the browser toolchain (emscripten)
#   scripts/install-deps.sh --desktop  also the window, GL and audio libraries
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libtweeny-dev libbullet-dev
)
for arg in "$@"; do
  case "$arg" in
    --web) packages+=(emscripten node-acorn) ;;
    --desktop) packages+=(libglfw3-dev libopenal-dev libgles-dev libegl-dev xvfb xauth libgl1-mesa-dri) ;;
    --browser-tests) packages+=(chromium nodejs npm) ;;
    *) echo "install-deps.sh: unknown option '$arg' (use --web, --desktop or --browser-tests)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps.sh: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
