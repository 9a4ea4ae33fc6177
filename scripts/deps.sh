#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and only
# those that are missing. Safe to run any number of times.
# `scripts/deps.sh web` adds the browser build's: Emscripten, Chromium for its
# test, fonttools for the font cut, and a deb-src line so that scripts/web can
# build SDL2, FreeType, SDL2_ttf and mbedTLS from Debian's own sources.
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
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
source_list=/etc/apt/sources.list.d/siegeline-debian-src.sources
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten chromium fonttools dpkg-dev)
  # nodejs comes with emscripten; npm only when no other node installation brought one.
  command -v npm >/dev/null || packages+=(npm)
  if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "deps: adding Debian's source packages to apt (for scripts/web)"
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      "${sudo[@]}" tee "$source_list" >/dev/null
    "${sudo[@]}" apt-get update -qq
  fi
fi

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
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
