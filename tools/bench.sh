#!/usr/bin/env bash
# Prints the performance figures: frame times against a bare fill-and-present,
# start-up against a bare SDL window, peak memory, and the browser build's size
# and time to its first payload. Figures, not pass/fail: the machine is shared.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --test >/dev/null
build/bin/frame_bench
echo
tools/build-web.sh >/dev/null
(cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
node tests/browser/web_figures.mjs build-web/web
