#!/usr/bin/env bash
# The unit suite cross-built for Windows and run under Wine (64-bit), in a
# scratch Wine prefix on a private X server. Tests that cannot run under Wine
# report themselves as skipped with their reason; they are listed at the end.
#   tests/windows_unit_tests.sh [BUILD_DIR]     (default build-windows-tests)
set -u
cd "$(dirname "$0")/.."
build=${1:-build-windows-tests}
prefix=${WINDOWS_DEPS_PREFIX:-/opt/windows-deps}
jobs=$(nproc 2>/dev/null || echo 2)
. tests/script_helpers.sh

tools/build-windows-deps.sh "$prefix" || exit 1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DJOGAKMAL_TESTS=ON -DJOGAKMAL_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j "$jobs" || exit 1

scratch=$(mktemp -d)
cleanup() {
    stop_scratch_wine
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
# Started before any test: under FullDiskUnderWine's file-size limit the server could not run.
start_scratch_wine "$scratch" || { echo "FAIL: wineboot"; exit 1; }
# Wine has no Korean system face: the shipped one stands in for Malgun Gothic,
# so the program finds it through the system's Fonts folder.
cp assets/fonts/malgun.ttf "$WINEPREFIX/drive_c/windows/Fonts/malgunbd.ttf"

ctest --test-dir "$build" --output-on-failure -j "$jobs"
status=$?
if [ "$status" -ne 0 ]; then
    # Wine now and then fails to start a test's process: the test ends at once and
    # prints nothing. The same tests run natively, with no second chance, in the
    # release and sanitizer suites, so here a failed test runs once more, in view.
    echo "Running the failed tests once more under Wine:"
    ctest --test-dir "$build" --rerun-failed --output-on-failure
    status=$?
fi

# The tests that were not run, each with the reason it gave.
echo "Not run under Wine:"
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /^not run under Wine: / { sub(/^not run under Wine: /, ""); print "  " name ": " $0 }' \
    "$build/Testing/Temporary/LastTest.log"
exit "$status"
