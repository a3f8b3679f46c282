#!/usr/bin/env bash
# Builds the browser build into build-web/web/ (index.html, host.js, host.css,
# game.js, game.wasm, with a .gz and .br copy of each text file). First builds,
# once per machine, the wasm SDL libraries from Debian's sources into
# /opt/wasm-deps (tools/build-wasm-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${WASM_DEPS_PREFIX:-/opt/wasm-deps}
tools/build-wasm-deps.sh "$prefix"

# brotli writes the .br copies beside the files; terser and csso (from npm) shrink the
# scripts and the style sheet.
if ! command -v brotli >/dev/null; then
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends brotli \
    || { apt-get -o DPkg::Lock::Timeout=600 update -q && apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends brotli; }
fi
(cd web && npm ci --no-audit --no-fund --loglevel=error)

# Debian's emscripten with the nodesource node of these machines: node must find
# Debian's acorn, and emcc runs much faster on Debian's python than on a shim.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3

emcmake cmake -G Ninja -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build build-web
ls -l build-web/web
