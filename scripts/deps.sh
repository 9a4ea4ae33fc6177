#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and only
# those that are missing. Safe to run any number of times.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libsdl2-ttf-dev fonts-noto-cjk
  libstb-dev libopenal-dev libsndfile1-dev nlohmann-json3-dev libssl-dev
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libspdlog-dev libfmt-dev
  libcli11-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format clang-tidy xvfb xauth
  libegl-dev libgl-dev libgl1-mesa-dri
  fluidsynth fluid-soundfont-gm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
