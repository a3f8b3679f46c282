#!/usr/bin/env bash
# Prints the performance figures: frame times against a bare fill-and-present,
# the frame loop's pass rate, start-up against a bare SDL window, peak memory,
# a level built from the large sentence bank against the seed's, the time to open the records of a 100,000-row log, the real program's idle cost under Xvfb on both framebuffer paths,
# its start and signal path with 20,000 journals left behind, and the
# browser build's first visit in bytes, time to its first payload and menu, idle
# main-thread share and pace at several display rates. Figures, not pass/fail: the machine is shared.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --test >/dev/null
build/bin/frame_bench
echo
build/bin/levels_bench
echo
build/bin/records_bench 100000
echo
bench/idle_bench.sh build/bin/jogakmal 10
echo
bench/journals_bench.sh build/bin/jogakmal 20000
echo
tools/build-web.sh >/dev/null
(cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
node tests/browser/web_figures.mjs build-web/web
