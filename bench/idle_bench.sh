#!/usr/bin/env bash
# Idle cost of the real program under Xvfb, measured from outside as a player
# starts it: CPU of the game and of the X server, in percent of one core, and
# the game's resident memory, while it waits on each screen.
#   bench/idle_bench.sh PROGRAM [SECONDS]
# Both framebuffer paths are measured in the same run, besides the game's own
# choice: a texture through OpenGL (SDL's default; Mesa's software renderer
# without a GPU) and the plain X11 surface (SDL_FRAMEBUFFER_ACCELERATION=0).
# Then the game as started, in its own window and in full screen (F11, under a
# window manager) on a 1920x1080 and a 3840x2160 screen, where it draws the board
# scaled: what waiting there costs, and the memory the larger frame takes.
set -u
program=$1
seconds=${2:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"
game_dir="$scratch/game"
mkdir -p "$game_dir"
cp "$program" "$game_dir/jogakmal"
ln -s "$(cd "$(dirname "$program")" && pwd)/assets" "$game_dir/assets"

exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 30 display <&3 || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
settle_seconds=2

# CPU time of every thread of a process, in nanoseconds: fine enough for a
# process that sleeps between events.
cpu_ns() {
    local total=0 value
    for stat in /proc/"$1"/task/*/schedstat; do
        read -r value _ <"$stat" 2>/dev/null || continue
        total=$((total + value))
    done
    echo "$total"
}
# find_game_window: sets `window` to the game's (pid $pid) once it shows, up to 30 s.
find_game_window() {
    window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sed -n 1p)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "no window"
    kill "$pid"
    exit 1
}
rss_mb() { awk '/VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status" 2>/dev/null; }

# measure LABEL: CPU shares of the game and of Xvfb over $seconds, once the
# screen has settled (its frame drawn, start-up work done).
measure() {
    local game0 x0 game1 x1
    sleep "$settle_seconds"
    game0=$(cpu_ns "$pid")
    x0=$(cpu_ns "$xvfb_pid")
    sleep "$seconds"
    game1=$(cpu_ns "$pid")
    x1=$(cpu_ns "$xvfb_pid")
    awk -v path="$path" -v screen="$1" -v game="$((game1 - game0))" -v x="$((x1 - x0))" \
        -v span="$((seconds * 1000000000))" -v rss="$(rss_mb "$pid")" \
        'BEGIN { printf "| %-14s | %-9s | %7.3f%% | %7.3f%% | %4s MB |\n", path, screen, game * 100 / span, x * 100 / span, rss }'
}

echo "Idle cost under Xvfb over ${seconds} s per screen, ${settle_seconds} s after it shows (percent of one core)"
echo
echo "| Framebuffer path | Screen | Game | X server | Memory |"
echo "|---|---|---|---|---|"
for path in game-default texture plain-surface; do
    accel=()
    [ "$path" = texture ] && accel=(SDL_FRAMEBUFFER_ACCELERATION=1)
    [ "$path" = plain-surface ] && accel=(SDL_FRAMEBUFFER_ACCELERATION=0)
    env "${accel[@]}" SDL_VIDEODRIVER=x11 "$game_dir/jogakmal" >/dev/null 2>&1 &
    pid=$!
    find_game_window
    xdotool mousemove --window "$window" 10 10
    measure menu
    xdotool key --window "$window" space
    measure question
    xdotool key --window "$window" Escape i
    measure guide
    kill -TERM "$pid"
    wait "$pid"
done

# ---- large screens ----------------------------------------------------------------
window_size() { xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# wait_for_size SIZE: up to 30 s, for the window manager to give the window that size.
wait_for_size() {
    for _ in $(seq 1 300); do
        [ "$(window_size)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "the window did not become $1"
    return 1
}
echo
echo "The game as started, in its window (1440x900) and in full screen, the board scaled to fit"
echo
echo "| Screen | Window | Screen shown | Game | X server | Memory |"
echo "|---|---|---|---|---|---|"
kill "$xvfb_pid"
for screen_size in 1920x1080 3840x2160; do
    exec 3< <(Xvfb -displayfd 1 -screen 0 "${screen_size}x24" -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    read -r -t 30 display <&3 || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$display"
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 300); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
    SDL_VIDEODRIVER=x11 "$game_dir/jogakmal" >/dev/null 2>&1 &
    pid=$!
    find_game_window
    wait_for_size 1440x900 || exit 1
    path="$screen_size | 1440x900"
    measure menu
    xdotool key --window "$window" F11
    wait_for_size "$screen_size" || exit 1
    path="$screen_size | full screen"
    measure menu
    xdotool key --window "$window" space
    measure question
    kill -TERM "$pid"
    wait "$pid"
    kill "$wm_pid" "$xvfb_pid"
    wait "$wm_pid" "$xvfb_pid" 2>/dev/null
    wm_pid=""
    xvfb_pid=""
done
