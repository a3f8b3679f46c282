#!/usr/bin/env bash
# The real program in a real X window, under a window manager (openbox), on a
# 1920 x 1080 and a 3840 x 2160 screen. On each: F11 puts the window in full
# screen, where the board fills it, scaled and centred with the background
# around it, and F11 brings the window back; the menu's own button does the same;
# in full screen a click on a scaled option lands on that option. On the smaller
# screen the maximised window shows the board scaled too. What the screen shows is
# read back from the window (xwd); waits are for what can be seen, never fixed
# sleeps. With SHOTS_DIR, the full-screen menu and question of each size are kept
# there as PNGs.
#   tests/window_scale_test.sh PROGRAM [SHOTS_DIR]
set -u
program=$1
shots_dir=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
pid=""
wm_pid=""
stop_all() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    pid=""
    wm_pid=""
    xvfb_pid=""
}
trap 'stop_all; rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
. "$here/script_helpers.sh"

for tool in Xvfb xdotool xwd node openbox wmctrl; do
    command -v "$tool" >/dev/null || { fail "$tool is missing (tools/setup.sh --test installs it)"; exit 1; }
done

BLACK=48,50,62
BACKGROUND=250,250,246
ACCENT=250,191,96

shot="$scratch/window.xwd"
pixels() { xwd -silent -id "$window" >"$shot" 2>/dev/null && node "$here/xwd_pixels.mjs" "$shot" "$@"; }
pixel_is() { [ "$(pixels "$1")" = "$2" ]; }
geometry_is() { xdotool getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: $1\$"; }
journal_exists() { compgen -G "$game/session_logs/*.journal" >/dev/null; }
keep_shot() { [ -z "$shots_dir" ] || node "$here/xwd_pixels.mjs" "$shot" --png "$shots_dir/$1.png"; }

# window_point X Y: where board pixel X,Y shows in the window as it is now: the
# 1440 x 900 board scaled to fit, centred.
window_point() {
    local size
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\)/\1 \2/p')
    awk -v x="$1" -v y="$2" -v size="$size" 'function round(v) { return int(v + 0.5) }
        BEGIN { split(size, s, " "); k = s[1] / 1440; if (s[2] / 900 < k) k = s[2] / 900
                printf "%d,%d\n", int((s[1] - round(1440 * k)) / 2) + round(x * k), int((s[2] - round(900 * k)) / 2) + round(y * k) }'
}

# check_screen SIZE FULL_BORDER FULL_BUTTON OPTION RING OTHER_RING: one screen
# size. The points are where these board pixels show in full screen: the guide
# button's left border (board 25,62), the full-screen button's (board 25,838),
# the middle of the fourth option (board 1006,749), the ring's left side around
# it (board 727,770) and where the first option's ring would be (board 155,660).
check_screen() {
    local size=$1 border=$2 button=$3 option=$4 ring=$5 other_ring=$6
    start_xvfb "$size" || { fail "Xvfb did not start at $size"; return; }
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wait_until "$timeout_s" wmctrl -m >/dev/null 2>&1 || { fail "openbox did not start on $size"; return; }
    game=$(new_game_dir "$program" "$scratch")
    SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game/jogakmal" >"$game/out" 2>"$game/err" &
    pid=$!
    window=$(find_window "$pid")
    [ -n "$window" ] || { fail "no window on $size"; return; }
    wait_until "$timeout_s" geometry_is 1440x900 || fail "$size: the window did not open at 1440x900"
    wait_until "$timeout_s" pixel_is 25,62 "$BLACK" || fail "$size: the menu is not drawn as laid out"

    # F11: full screen, the board scaled into it; F11 again: back to its own size.
    xdotool key --window "$window" F11
    wait_until "$timeout_s" geometry_is "$size" || fail "$size: F11 did not make the window full screen"
    wait_until "$timeout_s" pixel_is "$border" "$BLACK" || fail "$size: no scaled guide button at $border: $(pixels "$border")"
    pixel_is "$button" "$BLACK" || fail "$size: no scaled full-screen button at $button: $(pixels "$button")"
    pixel_is 0,"${border#*,}" "$BACKGROUND" || fail "$size: the margin left of the board is not background"
    keep_shot "menu-${size}"
    xdotool key --window "$window" F11
    wait_until "$timeout_s" geometry_is 1440x900 || fail "$size: F11 did not bring the window back"
    wait_until "$timeout_s" pixel_is 25,62 "$BLACK" || fail "$size: back from full screen, the menu is not as laid out"

    # The menu's button, at its place on the unscaled board, does what F11 does.
    xdotool mousemove --window "$window" 162 838 click 1
    wait_until "$timeout_s" geometry_is "$size" || fail "$size: the menu's button did not make the window full screen"
    journal_exists && fail "$size: the full-screen button started a game"

    # A game; a click on the fourth option where it shows lands on it.
    wait_until "$timeout_s" pixel_is "$border" "$BLACK" || fail "$size: the full-screen menu is not drawn"
    xdotool key --window "$window" space
    wait_until "$timeout_s" journal_exists || fail "$size: Space on the menu opened no session"
    xdotool mousemove --window "$window" "${option%,*}" "${option#*,}" click 1
    wait_until "$timeout_s" pixel_is "$ring" "$ACCENT" || fail "$size: the ring is not on the fourth option: $(pixels "$ring")"
    pixel_is "$other_ring" "$ACCENT" && fail "$size: the ring is on the first option"
    keep_shot "question-${size}"

    # Back to the window's own size, then maximised: the board fills what the
    # window manager leaves, scaled the same way.
    if [ "$size" = 1920x1080 ]; then
        xdotool key --window "$window" F11
        wait_until "$timeout_s" geometry_is 1440x900 || fail "$size: F11 did not bring the window back during play"
        xdotool key --window "$window" Escape
        wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
        wait_until "$timeout_s" bash -c "! xdotool getwindowgeometry $window | grep -q 'Geometry: 1440x900\$'" ||
            fail "$size: the window did not maximise"
        wait_until "$timeout_s" pixel_is "$(window_point 25 62)" "$BLACK" ||
            fail "$size: maximised, the guide button is not at $(window_point 25 62)"
    fi

    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "$size: exit code $status"
    stop_all
}

# Full screen at 1920 x 1080 is the board at 1.2 from x 96; at 3840 x 2160, 2.4 from x 192.
# Each screen's X server, window manager and game stop after it, on every path
# (a screen that failed returns early), before the next screen takes their place.
check_screen 1920x1080 126,74 126,1006 1303,899 968,924 282,792
stop_all
check_screen 3840x2160 252,149 252,2011 2606,1798 1937,1848 564,1584
stop_all

[ "$failures" -eq 0 ] && echo "the board fills the full-screen and maximised window at 1920x1080 and 3840x2160"
exit "$failures"
