#!/usr/bin/env bash
# valgrind memcheck of the real program (started headless, closed with SIGTERM,
# which arrives as a window close) and of two whole games played in-process.
# Fails on any memory error or any definite leak.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target jogakmal soak >/dev/null
memcheck=(valgrind --quiet --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite
    --error-exitcode=3)
export SDL_VIDEODRIVER=dummy

"${memcheck[@]}" build/bin/jogakmal >/dev/null &
pid=$!
sleep "${MEMCHECK_SECONDS:-8}"
kill -TERM "$pid"
wait "$pid" || { echo "FAIL: memcheck of the program (exit $?)"; exit 1; }
echo "memcheck: the program ran and closed with no memory errors and no leaks"

"${memcheck[@]}" build/bin/soak 2 11 || { echo "FAIL: memcheck of two whole games"; exit 1; }
echo "memcheck: two whole games with no memory errors and no leaks"
