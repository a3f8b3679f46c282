#!/usr/bin/env bash
# The Windows game under Wine (64-bit), on a private X server, for a Windows
# user whose name has Korean letters: the setup program installs silently into
# a folder whose path has Korean letters, the installed game opens its window
# captioned 조각말, answers a question by a key press, writes one "stopped" row
# beside itself when its window is closed, and the uninstaller removes the
# program but keeps the log. The portable .zip, unpacked where it cannot make
# its log folder, writes its row into the user's AppData folder instead.
# Everything happens in a scratch Wine prefix.
#   tests/windows_test.sh DIST_DIR
set -u
dist=$(cd "$1" && pwd)
wine=/usr/lib/wine/wine64
scratch=$(mktemp -d)
. "$(dirname "$0")/script_helpers.sh"
cleanup() {
    stop_scratch_wine
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

setup=$(ls "$dist"/jogakmal-*-setup.exe 2>/dev/null | sed -n 1p)
zip=$(ls "$dist"/jogakmal-*-portable.zip 2>/dev/null | sed -n 1p)
[ -n "$setup" ] && [ -n "$zip" ] || { echo "FAIL: no setup program or portable zip in $dist"; exit 1; }

if ! start_xvfb; then
    echo "FAIL: Xvfb did not start"
    exit 1
fi
# Wine names the Windows user after USER.
export USER=할머니 LOGNAME=할머니
start_scratch_wine "$scratch" || { echo "FAIL: wineboot"; exit 1; }

# ---- install ---------------------------------------------------------------------
user=$(ls "$WINEPREFIX/drive_c/users" | grep -v -x -e Public | sed -n 1p)
install_windows="C:\\users\\$user\\게임\\조각말"
install_dir="$WINEPREFIX/drive_c/users/$user/게임/조각말"
"$wine" "$setup" /S "/D=$install_windows" >/dev/null 2>&1
wait_until "$timeout_s" test -f "$install_dir/uninstall.exe" || fail "the setup program did not install into $install_windows"
[ -f "$install_dir/jogakmal.exe" ] && [ -f "$install_dir/assets/fonts/malgun.ttf" ] || fail "the program or its font is missing"
[ -f "$install_dir/RESEARCH_BASIS.md" ] || fail "the research notes the guide names are missing"
grep -q "Apache License" "$install_dir/LICENSE.txt" 2>/dev/null || fail "the setup installed no licence beside the program"
grep -q "^Linked as: SDL2" "$install_dir/THIRD_PARTY_NOTICES.txt" 2>/dev/null || fail "the setup installed no third-party notices"
start_menu=$(find "$WINEPREFIX/drive_c/users/$user" -name '조각말.lnk' -path '*Start Menu*' | sed -n 1p)
desktop=$(find -L "$WINEPREFIX/drive_c/users/$user/Desktop" -maxdepth 1 -name '조각말.lnk' | sed -n 1p)
[ -n "$start_menu" ] || fail "no Start-menu shortcut named 조각말"
[ -n "$desktop" ] || fail "no desktop shortcut named 조각말"

# ---- play -------------------------------------------------------------------------
# play_once DIR EXE LOG_DIR: starts EXE (a Windows path) in DIR, opens a session
# with Space, answers with Return and closes the window with Alt+F4, as Windows
# sends it; the journal of the open session is watched in LOG_DIR.
play_once() {
    local dir=$1 exe=$2 logs=$3 launcher window="" deadline
    (cd "$dir" && exec "$wine" "$exe" >"$scratch/out" 2>"$scratch/err") &
    launcher=$!
    deadline=$((SECONDS + timeout_s))
    while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ]; do
        window=$(xdotool search --onlyvisible --name '^조각말$' 2>/dev/null | sed -n 1p)
        [ -z "$window" ] && sleep 0.2
    done
    if [ -z "$window" ]; then
        fail "$exe opened no window captioned 조각말"
        kill "$launcher" 2>/dev/null
        return 1
    fi
    xdotool key --window "$window" space 2>/dev/null
    wait_until "$timeout_s" eval 'compgen -G "$logs/*.journal" >/dev/null' || fail "Space on the menu opened no session"
    xdotool key --window "$window" Return 2>/dev/null
    wait_until "$timeout_s" eval 'grep -qsE "^metric\.(correct|wrong)_actions=1" "$logs"/*.journal' ||
        fail "Return answered nothing"
    xdotool key --window "$window" alt+F4 2>/dev/null
    wait_until "$timeout_s" not_running "$launcher" || fail "closing the window did not end the game"
}

# check_one_stopped_row CSV: the header and one stopped row with one answer.
check_one_stopped_row() {
    [ -f "$1" ] || { fail "no log at $1"; return; }
    [ "$(wc -l <"$1" 2>/dev/null)" = 2 ] || fail "$1 holds $(wc -l <"$1" 2>/dev/null) lines, expected the header and one row"
    tail -n 1 "$1" | grep -qE $'^orvanta_61_word_completion,stopped,.*,ko,0,(1,0,0,0,1|0,1,0,0,0)\r$' ||
        fail "not one stopped row with one answer: $(tail -n 1 "$1" 2>/dev/null)"
}

csv="$install_dir/session_logs/orvanta_61_word_completion_sessions.csv"
play_once "$install_dir" "$install_windows\\jogakmal.exe" "$install_dir/session_logs" && check_one_stopped_row "$csv"
# The banner, in UTF-8 whatever the console's code page.
grep -q "현재 플랫폼: Windows" "$scratch/out" || fail "no readable banner: $(head -c 300 "$scratch/out")"

# ---- a folder the game cannot write to ----------------------------------------------
# The portable copy, unpacked where its log folder cannot be made (a file holds
# the name, which stops even root): the row goes to the user's AppData.
portable_dir="$WINEPREFIX/drive_c/users/$user/휴대용"
mkdir -p "$portable_dir"
unzip -q "$zip" -d "$portable_dir"
grep -q "Apache License" "$portable_dir/Jogakmal/LICENSE.txt" 2>/dev/null || fail "the portable zip carries no licence"
[ -s "$portable_dir/Jogakmal/THIRD_PARTY_NOTICES.txt" ] || fail "the portable zip carries no third-party notices"
echo "not a folder" >"$portable_dir/Jogakmal/session_logs"
app_data_logs="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/jogakmal/session_logs"
play_once "$portable_dir/Jogakmal" "C:\\users\\$user\\휴대용\\Jogakmal\\jogakmal.exe" "$app_data_logs" &&
    check_one_stopped_row "$app_data_logs/orvanta_61_word_completion_sessions.csv"

# ---- uninstall ----------------------------------------------------------------------
"$wine" "$install_windows\\uninstall.exe" /S >/dev/null 2>&1
wait_until "$timeout_s" eval '! test -e "$install_dir/jogakmal.exe"' || fail "the uninstaller left the program"
[ -e "$start_menu" ] && fail "the uninstaller left the Start-menu shortcut"
[ -s "$csv" ] || fail "the uninstaller took the session log"

[ "$failures" -eq 0 ] && echo "Windows checks passed"
exit "$failures"
