#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and SDL2_image as static libraries for 64-bit
# Windows with Debian's mingw-w64, offline: the same Debian source packages as
# the browser build (tools/debian-sources.sh).
# Usage: build-windows-deps.sh [PREFIX]    (default /opt/windows-deps)
# Env:   WINDOWS_DEPS_WORK  scratch dir (default /var/tmp/windows-deps-build)
# Nothing is written into the repository; the libraries land in PREFIX.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
PREFIX=${1:-${WINDOWS_DEPS_PREFIX:-/opt/windows-deps}}
WORK=${WINDOWS_DEPS_WORK:-/var/tmp/windows-deps-build}
. "$here/debian-sources.sh"
WANT="mingw-w64-posix libsdl2=$SDL2_V libsdl2-ttf=$TTF_V libsdl2-image=$IMG_V freetype=$FT_V recipe=1"

if [ -f "$PREFIX/.windows-deps-stamp" ] && [ "$(cat "$PREFIX/.windows-deps-stamp")" = "$WANT" ]; then
  echo "windows deps up to date in $PREFIX"; exit 0
fi
t0=$(date +%s); lap() { echo "== $1: $(( $(date +%s) - t0 ))s since start"; }

fetch_debian_sources "$WORK"
lap "sources"

rm -rf "$PREFIX"; mkdir -p "$PREFIX"
COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
        -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake"
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF)
B="$WORK/build"
cmake -S "$SDL2_SRC" -B "$B/sdl2" "${COMMON[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  > "$B.sdl2.cfg.log"
cmake --build "$B/sdl2" && cmake --install "$B/sdl2" >/dev/null
lap "SDL2"

cmake -S "$FT_SRC" -B "$B/freetype" "${COMMON[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON > "$B.ft.cfg.log"
cmake --build "$B/freetype" && cmake --install "$B/freetype" >/dev/null
lap "FreeType"

cmake -S "$TTF_SRC" -B "$B/ttf" "${COMMON[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF > "$B.ttf.cfg.log"
cmake --build "$B/ttf" && cmake --install "$B/ttf" >/dev/null
lap "SDL2_ttf"

cmake -S "$IMG_SRC" -B "$B/image" "${COMMON[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF > "$B.img.cfg.log"
cmake --build "$B/image" && cmake --install "$B/image" >/dev/null
lap "SDL2_image"

echo "$WANT" > "$PREFIX/.windows-deps-stamp"
ls -la "$PREFIX/lib"
echo "done in $(( $(date +%s) - t0 ))s"
