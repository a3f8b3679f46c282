#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree, checks it (lintian,
# desktop-file-validate, appstreamcli), installs it, starts the installed game
# under Xvfb with its desktop entry's command line, plays one question, checks
# the row in the player's own log, and removes the package again. Needs root
# (or sudo without a password) to install; everything else stays in a scratch
# directory, the player's home included.
#   tests/debian_package_test.sh [KEEP_DIR]   KEEP_DIR: where to leave a copy of the .deb
set -u
keep_dir=${1:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
installed=0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo -n"
. "$source_dir/tests/script_helpers.sh"

cleanup() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    [ "$installed" -eq 1 ] && DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 purge -y -qq jogakmal >/dev/null 2>&1
    rm -rf "$scratch"
}
trap cleanup EXIT

package_installed() { dpkg-query -W -f='${Status}' jogakmal 2>/dev/null | grep -q "install ok installed"; }
if package_installed; then
    echo "FAIL: a jogakmal package is already installed here; this test installs and removes its own, so it leaves yours alone and stops"
    exit 1
fi

# ---- build --------------------------------------------------------------------
mkdir -p "$scratch/src"
(cd "$source_dir" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$scratch/src"
if ! (cd "$scratch/src" && dpkg-buildpackage -b -us -uc) >"$scratch/build.log" 2>&1; then
    tail -n 40 "$scratch/build.log"
    echo "FAIL: dpkg-buildpackage"
    exit 1
fi
deb=$(ls "$scratch"/jogakmal_*_*.deb)
echo "built $(basename "$deb")"
if [ -n "$keep_dir" ]; then
    mkdir -p "$keep_dir" && cp "$deb" "$keep_dir/"
fi

# ---- checks -------------------------------------------------------------------
lintian --fail-on error,warning --display-level '>=warning' "$scratch"/jogakmal_*.changes 2>/dev/null ||
    fail "lintian reports errors or warnings"
mkdir -p "$scratch/contents"
dpkg-deb -x "$deb" "$scratch/contents"
desktop="$scratch/contents/usr/share/applications/kr.jogakmal.Jogakmal.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Name\[ko\]=조각말' "$desktop" || fail "the desktop entry is not named 조각말"
appstreamcli validate --no-net "$scratch/contents/usr/share/metainfo/kr.jogakmal.Jogakmal.metainfo.xml" ||
    fail "appstreamcli validate"
[ -e "$scratch/contents/usr/share/jogakmal/assets/fonts/malgun.ttf" ] &&
    fail "the package carries a copy of the font instead of a link"

# ---- install --------------------------------------------------------------------
if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: the package does not install"
    exit 1
fi
installed=1
[ -f /usr/share/doc/jogakmal/RESEARCH_BASIS.md ] || fail "the research notes the guide names are not installed"
# The program's own files under Apache-2.0, the font under its own licence.
licence_of() { awk -v files="Files: $1" '$0 == files { f = 1 } f && /^License:/ { print; exit }' /usr/share/doc/jogakmal/copyright; }
[ "$(licence_of '*')" = "License: Apache-2.0" ] ||
    fail "debian/copyright does not give the program's licence"
# The faces compiled into the program carry their font licence.
[ "$(licence_of 'screens/fallback_face/*')" = "License: OFL-1.1" ] || fail "debian/copyright does not give the built-in faces' licence"
[ "$(readlink -f /usr/share/jogakmal/assets/fonts/malgun.ttf)" = /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf ] &&
    [ -f /usr/share/jogakmal/assets/fonts/malgun.ttf ] || fail "the interface font does not resolve to fonts-nanum"
for icon in scalable/apps/jogakmal.svg 48x48/apps/jogakmal.png 256x256/apps/jogakmal.png; do
    [ -f "/usr/share/icons/hicolor/$icon" ] || fail "icon missing: $icon"
done
man -w 6 jogakmal >/dev/null 2>&1 || fail "no manual page"

# ---- play -------------------------------------------------------------------------
if ! start_xvfb; then
    fail "Xvfb did not start"
    exit "$failures"
fi
home="$scratch/home"
mkdir -p "$home"
log_dir="$home/.local/share/jogakmal/session_logs"
csv="$log_dir/orvanta_61_word_completion_sessions.csv"
command_line=$(sed -n 's/^Exec=//p' /usr/share/applications/kr.jogakmal.Jogakmal.desktop)
# A desktop session's PATH, /usr/games included; the command line holds no field codes.
read -r -a command_words <<<"$command_line"
env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games SDL_VIDEODRIVER=x11 \
    "${command_words[@]}" >"$scratch/out" 2>"$scratch/err" &
pid=$!
window=$(find_window "$pid")
if [ -z "$window" ]; then
    cat "$scratch/err"
    fail "the installed game opened no window"
    exit "$failures"
fi
[ "$(xdotool getwindowname "$window")" = "조각말" ] || fail "window caption: $(xdotool getwindowname "$window")"
journal_has_answer() { grep -qsE '^metric\.(correct|wrong)_actions=1$' "$log_dir"/*.journal; }
xdotool key --window "$window" space
wait_until "$timeout_s" eval 'compgen -G "$log_dir/*.journal" >/dev/null' || fail "Space on the menu opened no session"
xdotool key --window "$window" Return
wait_until "$timeout_s" journal_has_answer || fail "Return answered nothing"
xdotool key --window "$window" Escape
wait_until "$timeout_s" test -s "$csv" || fail "Esc wrote no row in $csv"
kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$(wc -l <"$csv" 2>/dev/null)" = 2 ] || fail "the log holds $(wc -l <"$csv" 2>/dev/null) lines, expected the header and one row"
tail -n 1 "$csv" | grep -qE $'^orvanta_61_word_completion,stopped,.*,ko,0,(1,0,0,0,1|0,1,0,0,0)\r$' ||
    fail "not one stopped row with one answer: $(tail -n 1 "$csv")"
[ -e /usr/share/jogakmal/session_logs ] && fail "the game wrote into its installed data directory"

# ---- remove -----------------------------------------------------------------------
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 purge -y -qq jogakmal >/dev/null 2>&1 || fail "the package does not remove"
installed=0
for path in /usr/games/jogakmal /usr/share/jogakmal /usr/share/applications/kr.jogakmal.Jogakmal.desktop \
    /usr/share/icons/hicolor/scalable/apps/jogakmal.svg; do
    [ -e "$path" ] && fail "left behind after removal: $path"
done
[ -s "$csv" ] || fail "removing the package took the player's log"

[ "$failures" -eq 0 ] && echo "Debian package checks passed"
exit "$failures"
