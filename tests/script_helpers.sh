# Shared by the shell tests that drive the real program: failures are counted,
# waits are for what can be seen, and a private X server runs for the test.
failures=0
timeout_s=60

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# wait_until SECONDS COMMAND...: polls the command until it succeeds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

not_running() { ! kill -0 "$1" 2>/dev/null; }

# new_game_dir PROGRAM SCRATCH: a copy of the program in a directory of its own
# under SCRATCH, its assets linked beside it, so its session_logs/ stay there.
new_game_dir() {
    local dir assets
    assets="$(cd "$(dirname "$1")" && pwd)/assets"
    dir=$(mktemp -d -p "$2" game.XXXX)
    cp "$1" "$dir/jogakmal"
    ln -s "$assets" "$dir/assets"
    echo "$dir"
}

# start_xvfb [WIDTHxHEIGHT]: starts Xvfb (a 1920x1080 screen unless told) on a
# free display and exports DISPLAY; sets xvfb_pid.
start_xvfb() {
    exec 3< <(Xvfb -displayfd 1 -screen 0 "${1:-1920x1080}x24" -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    local display=""
    read -r -t 30 display <&3 || display=""
    [ -n "$display" ] || return 1
    export DISPLAY=":$display"
}

# find_window PID: prints the program's visible window once it has one.
find_window() {
    local window=""
    local deadline=$((SECONDS + timeout_s))
    while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$1" 2>/dev/null; do
        window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | sed -n 1p)
        [ -z "$window" ] && sleep 0.1
    done
    echo "$window"
}

# start_scratch_wine DIR: a Wine prefix and HOME of the test's own under DIR
# (Wine maps the Windows desktop into HOME, and its menu builder, turned off
# here, would add menu entries there), on one Wine server for the whole test,
# started first so that no program of the test starts one of its own.
# stop_scratch_wine ends that server.
start_scratch_wine() {
    export HOME="$1/home" WINEPREFIX="$1/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DESKTOP_DIR
    mkdir -p "$HOME" "$WINEPREFIX"
    scratch_wine_started=1
    /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
    /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
}
stop_scratch_wine() { [ -n "${scratch_wine_started:-}" ] && /usr/lib/wine/wineserver -k 2>/dev/null; }
