#!/usr/bin/env bash
# Runs the real program: the banner byte for byte, exit code 0 on a close request
# (SIGTERM arrives as one), when no window can be opened, and a captioned X window.
set -u
program=$1
log_file="$(dirname "$program")/session_logs/orvanta_61_word_completion_sessions.csv"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

printf '%s\n' \
    "============================================================" \
    "조각말" \
    "가려진 글자를 문장에서 헤아려 낱말을 골라 보세요." \
    "============================================================" \
    "현재 플랫폼: Linux" >"$scratch/banner"

# Starts the program, waits for its window to be up, then asks it to close.
run_and_close() {
    local out=$1
    shift
    env "$@" "$program" >"$out" 2>"$out.err" &
    local pid=$!
    sleep 2
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
}

run_and_close "$scratch/dummy.out" SDL_VIDEODRIVER=dummy
status=$?
[ "$status" -eq 0 ] || fail "dummy driver: exit code $status"
cmp -s "$scratch/dummy.out" "$scratch/banner" || fail "banner differs: $(od -c "$scratch/dummy.out" | head -5)"

SDL_VIDEODRIVER=no-such-driver timeout 20 "$program" >"$scratch/nodriver.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "no video driver: exit code $status"
cmp -s "$scratch/nodriver.out" "$scratch/banner" || fail "no video driver: banner differs"

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    read -r -t 10 display <&3 || display=""
    if [ -z "$display" ]; then
        fail "Xvfb did not start"
    else
        # Leak checking stays with the headless runs: under X11 the display libraries'
        # own allocations come without usable stacks and cannot be told apart.
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" DISPLAY=":$display" SDL_VIDEODRIVER=x11 \
            "$program" >"$scratch/x11.out" 2>&1 &
        pid=$!
        found=""
        for _ in $(seq 1 50); do
            found=$(DISPLAY=":$display" xdotool search --pid "$pid" 2>/dev/null | head -1)
            [ -n "$found" ] && break
            sleep 0.2
        done
        [ -n "$found" ] || fail "the program opened no X window"
        if [ -n "$found" ]; then
            caption=$(DISPLAY=":$display" xdotool getwindowname "$found")
            [ "$caption" = "조각말" ] || fail "window caption: $caption"
            geometry=$(DISPLAY=":$display" xdotool getwindowgeometry "$found" | grep Geometry)
            echo "$geometry" | grep -q "1440x900" || fail "window geometry on a 1920x1080 display: $geometry"
            # Play a little as a person would: Space on the menu, a click on the
            # first option (at 160..708 x 536..662 in the window), then close.
            rows_before=$(cat "$log_file" 2>/dev/null | wc -l)
            DISPLAY=":$display" xdotool mousemove --window "$found" 400 600
            sleep 0.3
            DISPLAY=":$display" xdotool key space
            sleep 0.5
            DISPLAY=":$display" xdotool click 1
            sleep 0.5
        fi
        kill -TERM "$pid"
        wait "$pid"
        status=$?
        [ "$status" -eq 0 ] || fail "x11: exit code $status"
        if [ -n "$found" ]; then
            rows_after=$(wc -l <"$log_file")
            expected=$((rows_before == 0 ? 2 : rows_before + 1))
            [ "$rows_after" -eq "$expected" ] || fail "x11: log has $rows_after rows, expected $expected"
            last=$(tail -n 1 "$log_file")
            printf '%s\n' "$last" | grep -qE '^orvanta_61_word_completion,stopped,.*,ko,0,(1,0,0,0,1|0,1,0,0,0).$' ||
                fail "x11: the session row is not one stopped answer: $last"
        fi
    fi
else
    echo "note: Xvfb or xdotool missing, the X window check was skipped"
fi

[ "$failures" -eq 0 ] && echo "program checks passed"
exit "$failures"
