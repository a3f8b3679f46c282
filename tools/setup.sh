#!/usr/bin/env bash
# Installs what the game needs from Debian's archive (only what is missing) and
# builds it into build/. With --test it also installs the test tools.
#   tools/setup.sh          packages to build and play, then the build
#   tools/setup.sh --test   the same plus GoogleTest, Xvfb, xdotool, a window manager
#                           (openbox, wmctrl: maximised and full-screen windows), clang-format, fonts,
#                           Chromium and Node.js for the browser tests, clang for
#                           the fuzzers, valgrind, the Debian packaging tools, and
#                           mingw-w64, Wine and NSIS for the Windows game
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev libx11-dev)
if [ "${1:-}" = "--test" ]; then
    packages+=(libgtest-dev clang-format xvfb xauth xdotool x11-apps openbox wmctrl fonts-nanum chromium ninja-build
        clang libclang-rt-14-dev nlohmann-json3-dev valgrind
        debhelper dpkg-dev lintian desktop-file-utils appstream
        g++-mingw-w64-x86-64-posix wine64 nsis zip unzip hunspell hunspell-ko strace)
    # Node.js from Debian only where the machine has none of its own.
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing from Debian: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
