#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, FreeType, SDL2_ttf, mbedTLS) from
# Debian's own sources with Emscripten, once, into build/web-deps/. A finished
# build leaves build/web-deps/.done and is reused; delete the folder to rebuild
# (WEB_DEPS_DIR puts it elsewhere, e.g. a cache CI keeps between runs). The
# libraries that do not need each other build side by side: SDL's configure
# checks run on one core for minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
deps="${WEB_DEPS_DIR:-$PWD/build/web-deps}"
prefix="$deps/prefix"
if [ -f "$deps/.done" ]; then
  exit 0
fi
export NODE_PATH=/usr/share/nodejs
mkdir -p "$deps/src" "$prefix"
cd "$deps/src"

fetch() { # source package name, unpacked folder
  local package="$1" folder="$2"
  if [ ! -d "$folder" ]; then
    echo "web-deps: fetching the Debian source of $package"
    apt-get source -qq --download-only "$package" >/dev/null 2>&1 ||
      { echo "web-deps: apt-get source $package failed (is a deb-src line present? scripts/deps.sh adds it)"; exit 1; }
    dpkg-source --no-check -x "$package"_*.dsc "$folder" >/dev/null
  fi
}

build() { # folder, cmake options...
  local folder="$1"
  shift
  echo "web-deps: building $folder"
  emcmake cmake -S "$folder" -B "$folder/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$folder.configure.log" 2>&1 ||
    { tail -30 "$folder.configure.log"; exit 1; }
  cmake --build "$folder/build-web" -j "${WEB_JOBS:-4}" >"$folder.build.log" 2>&1 || { tail -30 "$folder.build.log"; exit 1; }
  cmake --install "$folder/build-web" >/dev/null
}

fetch libsdl2 sdl2
fetch freetype freetype
fetch libsdl2-ttf sdl2-ttf
fetch mbedtls mbedtls

pids=()
build sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF &
pids+=($!)
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON &
pids+=($!)
build mbedtls -DENABLE_TESTING=OFF -DENABLE_PROGRAMS=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || { echo "web-deps: a library failed to build (logs in $deps/src)"; exit 1; }; done
# SDL2_ttf needs SDL and FreeType installed.
build sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON

# Header-only libraries come from the host's Debian packages, without the rest of /usr/include.
mkdir -p "$prefix/include"
for h in fmt spdlog nlohmann glm CLI stb; do
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
touch "$deps/.done"
echo "web-deps: done in $deps"
