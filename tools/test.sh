#!/usr/bin/env bash
# Sets everything up and runs every test: formatting, the release build's suite,
# the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, the
# fuzzers over their corpora, a valgrind memcheck, the Debian package built,
# checked, installed, played and removed, the Windows game's setup program, game
# and unit suite under Wine, and the browser build played
# in headless Chromium (its game, and the page as an installable, offline app
# on screens from a phone to a large monitor).
set -euo pipefail
cd "$(dirname "$0")/.."
# The commit under test, when the tree holds nothing uncommitted: a release is
# built only from a commit this command passed on (tools/release.sh).
tested_commit=""
if git rev-parse --git-dir >/dev/null 2>&1 && [ -z "$(git status --porcelain)" ]; then
    tested_commit=$(git rev-parse HEAD)
fi
tools/setup.sh --test
jobs=$(nproc 2>/dev/null || echo 2)

echo "== formatting"
tools/check_format.sh

echo "== release checks"
tests/release_test.sh

echo "== tests (release build)"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOGAKMAL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzzers (committed corpora, then 5 s each)"
tools/fuzz.sh --brief

echo "== valgrind memcheck"
tools/memcheck.sh

echo "== Debian package (build, lintian, install, play, remove)"
rm -rf build-deb
tests/debian_package_test.sh build-deb

echo "== Windows game (cross-built with mingw-w64, tested under Wine)"
tools/build-windows.sh
tests/windows_test.sh build-windows/dist
unzip -p build-windows/dist/jogakmal-*-portable.zip Jogakmal/THIRD_PARTY_NOTICES.txt >build-windows/zip-notices.txt
tests/third_party_notices_test.sh windows build-windows bin/jogakmal.exe build-windows/zip-notices.txt
tests/windows_unit_tests.sh build-windows-tests

echo "== browser build"
tools/build-web.sh
tests/third_party_notices_test.sh web build-web web/game.js build-web/web/THIRD_PARTY_NOTICES.txt

echo "== browser tests (headless Chromium)"
(cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
node tests/browser/e2e.mjs build-web/web build-web/screenshots
node tests/browser/storage.mjs build-web/web
node tests/browser/looks.mjs build-web/web build-web/screenshots/looks
node tests/browser/training.mjs build-web/web build-web/screenshots/training
node tests/browser/players.mjs build-web/web build-web/screenshots/players
node tests/browser/app.mjs build-web/web build-web/screenshots/app

echo "== a release of this commit (from a clean clone; unpacked, verified, compared with the builds above)"
if [ -n "$tested_commit" ]; then
    tests/release_build_test.sh build-deb
else
    echo "skipped: the tree has uncommitted changes, and a release is built only from a commit"
fi

if [ -n "$tested_commit" ] && [ "$(git rev-parse HEAD)" = "$tested_commit" ] && [ -z "$(git status --porcelain)" ]; then
    echo "$tested_commit" >>"$(git rev-parse --git-common-dir)/jogakmal-tests-passed"
fi
echo "All tests passed."
