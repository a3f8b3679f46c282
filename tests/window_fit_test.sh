#!/usr/bin/env bash
# The real program in a real X window on a 1280 x 720 screen, as a small laptop
# shows it: the window fits the screen; the menu's guide button opens the guide
# and a tap there goes back; a click on the fourth option puts the ring on it
# while the feedback shows, and the toast leaves every option whole. What the
# screen shows is read back from the window (xwd); waits are for those pixels,
# never fixed sleeps. The game runs from a copy in a scratch directory.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$scratch"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
export HOME="$scratch/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
. "$here/script_helpers.sh"
pid=""

for tool in Xvfb xdotool xwd node; do
    command -v "$tool" >/dev/null || { fail "$tool is missing (tools/setup.sh --test installs it)"; exit 1; }
done
start_xvfb 1280x720 || { fail "Xvfb did not start"; exit 1; }

game=$(new_game_dir "$program" "$scratch")
SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game/jogakmal" >"$game/out" 2>"$game/err" &
pid=$!
window=$(find_window "$pid")
[ -n "$window" ] || { fail "the program opened no window"; exit 1; }

# The colours the game draws with.
BLACK=48,50,62
BACKGROUND=250,250,246
ACCENT=250,191,96
PANEL_BORDER=180,180,158

shot="$scratch/window.xwd"
# pixels X,Y...: the window as it is now, one "R,G,B" line per point.
pixels() {
    xwd -silent -id "$window" >"$shot" 2>/dev/null && node "$here/xwd_pixels.mjs" "$shot" "$@"
}
pixel_is() { [ "$(pixels "$1")" = "$2" ]; }
# The feedback toast's top border, in the colour of a right or a wrong answer.
toast_shows() {
    case "$(pixels 610,597)" in 73,171,112 | 215,95,95) return 0 ;; *) return 1 ;; esac
}
journal_exists() { compgen -G "$game/session_logs/*.journal" >/dev/null; }

# A 1280 x 720 screen: the window (1220 x 680) and its title bar fit it.
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q "Geometry: 1220x680" || fail "window on a 1280x720 screen: $geometry"

# The menu, its guide button's border at the left; a tap on the button opens the guide, not a game.
wait_until "$timeout_s" pixel_is 25,62 "$BLACK" || fail "the menu's guide button is not drawn: $(pixels 25,62)"
xdotool mousemove --window "$window" 162 62 click 1
wait_until "$timeout_s" pixel_is 25,62 "$BACKGROUND" || fail "the guide button opened nothing: $(pixels 25,62)"
journal_exists && fail "the guide button started a game"
xdotool mousemove --window "$window" 600 400 click 1
wait_until "$timeout_s" pixel_is 25,62 "$BLACK" || fail "a tap on the guide did not go back to the menu"

# A game, and a click on the fourth option (at 622,469, 548 x 119 on this window).
xdotool key --window "$window" space
wait_until "$timeout_s" journal_exists || fail "Space on the menu opened no session"
xdotool mousemove --window "$window" 896 528 click 1
wait_until "$timeout_s" toast_shows || fail "no feedback after the click: $(pixels 610,597)"
# From the same picture: the ring marks the fourth option, not the first, and
# every option keeps its bottom edge above the toast.
read -r -d '' -a seen < <(node "$here/xwd_pixels.mjs" "$shot" 618,528 46,385 325,444 896,444 325,587 896,587)
[ "${seen[0]}" = "$ACCENT" ] || fail "the ring is not on the chosen option: ${seen[0]}"
[ "${seen[1]}" != "$ACCENT" ] || fail "the ring stayed on the first option"
for i in 2 3 4 5; do
    [ "${seen[$i]}" = "$PANEL_BORDER" ] || fail "an option's bottom edge is covered: point $i is ${seen[$i]}"
done

kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$failures" -eq 0 ] && echo "window checks passed"
exit "$failures"
