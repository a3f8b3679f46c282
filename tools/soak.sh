#!/usr/bin/env bash
# Plays many whole games in one process under AddressSanitizer and UBSan
# (random answers, random early exits) and checks every session row and the
# memory from game to game.   tools/soak.sh [GAMES] [SEED]   (default 1000 games)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOGAKMAL_SANITIZE=ON >/dev/null
cmake --build build-sanitize --target soak jogakmal_assets >/dev/null
# A small quarantine, so freed memory held back by the sanitizer does not read as growth.
ASAN_OPTIONS=quarantine_size_mb=16 SDL_VIDEODRIVER=dummy build-sanitize/bin/soak "${1:-1000}" "${2:-61}"
