#!/usr/bin/env bash
# Idle cost of the real program under Xvfb, measured from outside as a player
# starts it: CPU of the game and of the X server, in percent of one core, and
# the game's resident memory, while it waits on each screen.
#   bench/idle_bench.sh PROGRAM [SECONDS]
# Both framebuffer paths are measured in the same run, besides the game's own
# choice: a texture through OpenGL (SDL's default; Mesa's software renderer
# without a GPU) and the plain X11 surface (SDL_FRAMEBUFFER_ACCELERATION=0).
set -u
program=$1
seconds=${2:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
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
    window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window"; kill "$pid"; exit 1; }
    xdotool mousemove --window "$window" 10 10
    measure menu
    xdotool key --window "$window" space
    measure question
    xdotool key --window "$window" Escape i
    measure guide
    kill -TERM "$pid"
    wait "$pid"
done
