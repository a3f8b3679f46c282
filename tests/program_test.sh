#!/usr/bin/env bash
# Runs the real program as a player starts it: the banner byte for byte, exit
# code 0 on every ending it can observe (a close request, signals, a lost X
# connection, no display, no window, a closed stdout), one "stopped" row per
# open session, the session recovered after kill -9, and a FIFO in a font's
# place. Every run uses a copy of the program in a scratch directory, so its
# session log and per-user files stay there: the player's own log is never
# touched. Waits are for what can be seen (the window, the session journal,
# the log row), never fixed sleeps.
set -u
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
export HOME="$scratch/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
. "$(dirname "$0")/script_helpers.sh"


csv_of() { echo "$1/session_logs/orvanta_61_word_completion_sessions.csv"; }
journal_exists() { compgen -G "$1/session_logs/*.journal" >/dev/null; }
journal_has_answer() { grep -qsE '^metric\.(correct|wrong)_actions=1$' "$1"/session_logs/*.journal; }
rows_of() { [ -f "$1" ] && wc -l <"$1" || echo 0; }

printf '%s\n' \
    "============================================================" \
    "조각말" \
    "가려진 글자를 문장에서 헤아려 낱말을 골라 보세요." \
    "============================================================" \
    "현재 플랫폼: Linux" >"$scratch/banner"
banner_complete() { cmp -s "$1" "$scratch/banner"; }

# ---- headless: banner, close request, no window, no display ------------------
game=$(new_game_dir "$program" "$scratch")
SDL_VIDEODRIVER=dummy "$game/jogakmal" >"$game/out" 2>"$game/err" &
pid=$!
wait_until "$timeout_s" banner_complete "$game/out" || fail "dummy driver: banner differs: $(od -c "$game/out" | sed -n 1,5p)"
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "dummy driver: exit code $status after SIGTERM"

SDL_VIDEODRIVER=no-such-driver timeout 20 "$game/jogakmal" >"$scratch/nodriver.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "no video driver: exit code $status"
cmp -s "$scratch/nodriver.out" "$scratch/banner" || fail "no video driver: banner differs"

# No display at all: SDL would fall back to an invisible window and run forever.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game/jogakmal" >"$scratch/nodisplay.out" \
    2>"$scratch/nodisplay.err"
status=$?
[ "$status" -eq 0 ] || fail "no display: exit code $status (124: it ran on unseen)"
grep -q "no graphical display" "$scratch/nodisplay.err" || fail "no display: no clear message: $(cat "$scratch/nodisplay.err")"
[ "$(grep -c "no graphical display" "$scratch/nodisplay.err")" -eq 1 ] || fail "no display: the message is not one line"
# A display that is named but not there: the message says so, not that none is set.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 timeout 20 "$game/jogakmal" >/dev/null \
    2>"$scratch/nodisplay.err"
status=$?
[ "$status" -eq 0 ] || fail "unreachable display: exit code $status"
grep -q "DISPLAY=:9999 could not be reached" "$scratch/nodisplay.err" ||
    fail "unreachable display: the message does not say so: $(cat "$scratch/nodisplay.err")"
[ -e "$(csv_of "$game")" ] && fail "headless runs wrote a session row"

# ---- under X ----------------------------------------------------------------
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "note: Xvfb or xdotool missing, the X window checks were skipped"
    [ "$failures" -eq 0 ] && echo "program checks passed"
    exit "$failures"
fi
if ! start_xvfb; then
    fail "Xvfb did not start"
    exit "$failures"
fi

# Starts a game copy on X; sets pid and window (empty when no window came).
start_x_game() {
    # Leak checking stays with the headless runs: under X11 the display libraries'
    # own allocations come without usable stacks and cannot be told apart.
    # A script's background job starts with SIGINT and SIGQUIT ignored; a game
    # started from a desktop or a terminal has them at their defaults.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_VIDEODRIVER=x11 \
        env --default-signal=INT,QUIT "$1/jogakmal" >"$1/out" 2>"$1/err" &
    pid=$!
    window=$(find_window "$pid")
    [ -n "$window" ] || fail "$2: the program opened no X window"
}

# Space on the menu opens a session (its journal appears); a click answers the first option.
start_session() {
    xdotool mousemove --window "$window" 400 600
    xdotool key --window "$window" space
    wait_until "$timeout_s" journal_exists "$1" || fail "$2: Space on the menu opened no session"
}
answer_one() {
    xdotool mousemove --window "$window" 400 600 click 1
    wait_until "$timeout_s" journal_has_answer "$1" || fail "$2: the click answered nothing"
}

# ends_with_one_stopped_row DIR WHAT ANSWERS: the run's only row is "stopped" with
# ANSWERS (0 or 1) answers, and no journal is left.
expect_one_stopped_row() {
    local csv
    csv=$(csv_of "$1")
    [ "$(rows_of "$csv")" -eq 2 ] || fail "$2: log has $(rows_of "$csv") lines, expected the header and one row"
    local last
    last=$(tail -n 1 "$csv" 2>/dev/null)
    local counts='0,0,0,0,0'
    [ "$3" -eq 1 ] && counts='(1,0,0,0,1|0,1,0,0,0)'
    printf '%s\n' "$last" | grep -qE "^orvanta_61_word_completion,stopped,.*,ko,0,$counts"$'\r'"\$" ||
        fail "$2: the row is not a stopped session with $3 answers: $last"
    journal_exists "$1" && fail "$2: the session journal was left behind"
}

game=$(new_game_dir "$program" "$scratch")
start_x_game "$game" "x11"
if [ -n "$window" ]; then
    caption=$(xdotool getwindowname "$window")
    [ "$caption" = "조각말" ] || fail "window caption: $caption"
    geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
    echo "$geometry" | grep -q "1440x900" || fail "window geometry on a 1920x1080 display: $geometry"
    start_session "$game" "x11"
    answer_one "$game" "x11"
fi
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "x11: exit code $status"
[ -n "$window" ] && expect_one_stopped_row "$game" "x11" 1

# Every signal that ends a run ends it like a window close.
for signal in HUP INT QUIT USR1 USR2 ALRM PIPE TERM; do
    game=$(new_game_dir "$program" "$scratch")
    start_x_game "$game" "SIG$signal"
    [ -n "$window" ] && start_session "$game" "SIG$signal"
    kill -s "$signal" "$pid"
    wait_until "$timeout_s" not_running "$pid" || fail "SIG$signal did not end the game"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "SIG$signal: exit code $status"
    [ -n "$window" ] && expect_one_stopped_row "$game" "SIG$signal" 0
done

# The window system drops the game's connection (as when the display server goes away).
game=$(new_game_dir "$program" "$scratch")
start_x_game "$game" "lost X connection"
if [ -n "$window" ]; then
    start_session "$game" "lost X connection"
    answer_one "$game" "lost X connection"
    xdotool windowkill "$window"
    wait_until "$timeout_s" not_running "$pid" || fail "lost X connection: the game ran on"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "lost X connection: exit code $status"
    expect_one_stopped_row "$game" "lost X connection" 1
else
    kill -TERM "$pid"
    wait "$pid"
fi

# A closed stdout: the banner's write fails and the game goes on.
game=$(new_game_dir "$program" "$scratch")
(
    SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        sh -c 'echo $$ >"$1/pid"; exec "$1/jogakmal"' sh "$game" 2>"$game/err"
    echo $? >"$game/status"
) | true &
wait_until "$timeout_s" test -s "$game/pid" || fail "closed stdout: the game did not start"
pid=$(cat "$game/pid" 2>/dev/null)
window=""
wait_until "$timeout_s" eval 'window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sed -n 1p); [ -n "$window" ]' ||
    fail "closed stdout: the game did not get to its window ($(cat "$game/status" 2>/dev/null))"
kill -TERM "$pid" 2>/dev/null
wait_until "$timeout_s" test -s "$game/status" || fail "closed stdout: the game did not end"
[ "$(cat "$game/status" 2>/dev/null)" = "0" ] || fail "closed stdout: exit code $(cat "$game/status" 2>/dev/null)"

# Odd homes: the program's folder cannot take the log (a file where session_logs/
# would go), so the row goes to the per-user folder the XDG rules give; where
# there is none, the game says so once and goes on. HOME is always the test's own.
for case in "empty" "relative" "home-is-a-file"; do
    game=$(new_game_dir "$program" "$scratch")
    touch "$game/session_logs"
    home="$scratch/home-$case"
    mkdir -p "$home"
    xdg=""
    [ "$case" = relative ] && xdg="relative/share"
    if [ "$case" = home-is-a-file ]; then
        home="$scratch/a-file"
        touch "$home"
    fi
    cd "$game" || fail "no game folder"
    HOME="$home" XDG_DATA_HOME="$xdg" start_x_game "$game" "XDG_DATA_HOME $case"
    cd - >/dev/null || true
    if [ -n "$window" ]; then
        xdotool mousemove --window "$window" 400 600
        xdotool key --window "$window" space
        xdotool key --window "$window" Escape
    fi
    user_csv="$home/.local/share/jogakmal/session_logs/orvanta_61_word_completion_sessions.csv"
    if [ "$case" = home-is-a-file ]; then
        wait_until "$timeout_s" grep -q "no folder takes the log" "$game/err" ||
            fail "nowhere to write: the game did not say so: $(cat "$game/err")"
    else
        wait_until "$timeout_s" test -s "$user_csv" || fail "XDG_DATA_HOME $case: the row is not in $user_csv"
        [ -e "$game/relative" ] && fail "XDG_DATA_HOME $case: wrote under the folder it was started from"
    fi
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
    [ "$(grep -c "no folder takes the log" "$game/err")" -le 1 ] || fail "XDG_DATA_HOME $case: said more than once"
done

# kill -9 in the middle of a session: the next start writes its row.
game=$(new_game_dir "$program" "$scratch")
start_x_game "$game" "kill -9"
if [ -n "$window" ]; then
    start_session "$game" "kill -9"
    answer_one "$game" "kill -9"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    [ -e "$(csv_of "$game")" ] && fail "kill -9: a row was written by a killed game"
    SDL_VIDEODRIVER=dummy "$game/jogakmal" >/dev/null 2>&1 &
    pid=$!
    wait_until "$timeout_s" test -s "$(csv_of "$game")" || fail "kill -9: the next start recovered no row"
    kill -TERM "$pid"
    wait "$pid"
    expect_one_stopped_row "$game" "kill -9" 1
else
    kill -TERM "$pid"
    wait "$pid"
fi

# Twenty thousand journals left behind (years of crashes, or a copied folder):
# the game settles them between its frames, so a signal is heard meanwhile, and
# the next start settles the rest. Each session gets its row once.
journal_count() { find "$1/session_logs" -name '*.journal' | wc -l; }
game=$(new_game_dir "$program" "$scratch")
mkdir -p "$game/session_logs"
for ((i = 0; i < 20000; i++)); do
    start=$(((1765000000 + i * 3600) * 1000000))
    printf 'game=orvanta_61_word_completion\nstarted_at=%d\nlast_answer_at=%d\nlanguage=ko\nmetric.correct_actions=%d\nmetric.wrong_actions=1\nend\n' \
        "$start" "$((start + 60000000))" "$((i % 7))" >"$game/session_logs/orvanta_61_word_completion_open_session.1.$i.journal"
done
start_x_game "$game" "20000 journals"
wait_until "$timeout_s" test -s "$(csv_of "$game")" || fail "20000 journals: none was settled"
kill -TERM "$pid"
wait_until "$timeout_s" not_running "$pid" || fail "20000 journals: SIGTERM went unheard"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "20000 journals: exit code $status"
[ "$(journal_count "$game")" -gt 0 ] || fail "20000 journals: the signal waited until every journal was settled"
SDL_VIDEODRIVER=dummy "$game/jogakmal" >/dev/null 2>&1 &
pid=$!
wait_until $((timeout_s * 3)) eval '[ "$(journal_count "$game")" -eq 0 ]' || fail "20000 journals: the next start left some"
kill -TERM "$pid"
wait "$pid"
rows=$(($(rows_of "$(csv_of "$game")") - 1))
starts=$(tail -n +2 "$(csv_of "$game")" | cut -d, -f3 | sort -u | wc -l)
[ "$rows" -eq 20000 ] && [ "$starts" -eq 20000 ] || fail "20000 journals: $rows rows for $starts sessions, expected 20000 each"

# A FIFO in the font's place once hung start-up for good, deaf even to SIGTERM.
game=$(new_game_dir "$program" "$scratch")
rm "$game/assets"
mkdir -p "$game/assets/fonts"
mkfifo "$game/assets/fonts/malgun.ttf"
start_x_game "$game" "FIFO font"
[ -n "$window" ] && start_session "$game" "FIFO font"
kill -TERM "$pid"
wait_until "$timeout_s" not_running "$pid" || {
    fail "FIFO font: the game hangs"
    kill -KILL "$pid"
}
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "FIFO font: exit code $status"

[ "$failures" -eq 0 ] && echo "program checks passed"
exit "$failures"
