#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs
# each one. Inputs that find new paths are kept in a scratch copy of the
# committed corpus; pass --merge to fold them back into tests/fuzz/corpus/.
#   tools/fuzz.sh [SECONDS_EACH]   fuzz each target (default 60 s)
#   tools/fuzz.sh --brief          replay each committed corpus, then 5 s each (the test command)
#   tools/fuzz.sh --merge [SECONDS_EACH]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
merge=0
case "${1:-}" in
--brief) seconds=5 ;;
--merge) merge=1; seconds=${2:-60} ;;
"") ;;
*) seconds=$1 ;;
esac

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJOGAKMAL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_text fuzz_json fuzz_pointer fuzz_actions jogakmal_assets >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy
for target in fuzz_text fuzz_json fuzz_pointer fuzz_actions; do
    corpus=tests/fuzz/corpus/$target
    mkdir -p "$scratch/$target"
    cp -r "$corpus/." "$scratch/$target/" 2>/dev/null || true
    # Every committed input first, then new ones for the time given.
    build-fuzz/bin/$target -runs=0 "$corpus" >"$scratch/$target.replay.log" 2>&1 ||
        { cat "$scratch/$target.replay.log"; echo "FAIL: $target on its corpus"; exit 1; }
    build-fuzz/bin/$target -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
        "$scratch/$target" >"$scratch/$target.log" 2>&1 ||
        { tail -40 "$scratch/$target.log"; echo "FAIL: $target (crashing input saved as crash-* here)"; exit 1; }
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$scratch/$target.log" | grep -Eo '[0-9]+$')
    echo "$target: corpus of $(ls "$corpus" | wc -l) replayed, ${runs:-?} runs in ${seconds}s, no crash"
    if [ "$merge" = 1 ]; then
        build-fuzz/bin/$target -merge=1 "$corpus" "$scratch/$target" >/dev/null 2>&1
    fi
done
