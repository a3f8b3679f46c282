#!/usr/bin/env bash
# Years of crashes, or a copied folder, can leave thousands of session journals
# beside the log. How the real program under Xvfb meets them, measured from
# outside as a player starts it, against the same program with none (the
# baseline, in the same run):
#   bench/journals_bench.sh PROGRAM [JOURNALS]
# the time to its window, the time a SIGTERM sent a second after the window
# takes to end it, and the time until every journal is settled.
set -u
program=$1
count=${2:-20000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"

. "$(dirname "$0")/../tests/script_helpers.sh"
start_xvfb || { echo "Xvfb did not start"; exit 1; }

now_ms() { date +%s%3N; }
journals_left() { find "$1/session_logs" -name '*.journal' | wc -l; }

# new_game JOURNALS: a copy of the program with that many journals left behind.
new_game() {
    local dir
    dir=$(new_game_dir "$program" "$scratch")
    mkdir -p "$dir/session_logs"
    for ((i = 0; i < $1; i++)); do
        local start=$(((1765000000 + i * 3600) * 1000000))
        printf 'game=orvanta_61_word_completion\nstarted_at=%d\nlast_answer_at=%d\nlanguage=ko\nmetric.correct_actions=1\nend\n' \
            "$start" "$((start + 60000000))" >"$dir/session_logs/orvanta_61_word_completion_open_session.1.$i.journal"
    done
    echo "$dir"
}

# run JOURNALS: one start, timed; prints "window_ms signal_ms".
run() {
    local dir pid window begun shown asked
    dir=$(new_game "$1")
    begun=$(now_ms)
    SDL_VIDEODRIVER=x11 "$dir/jogakmal" >/dev/null 2>&1 &
    pid=$!
    window=$(find_window "$pid")
    shown=$(now_ms)
    sleep 1
    asked=$(now_ms)
    kill -TERM "$pid"
    wait "$pid"
    echo "$((shown - begun)) $(($(now_ms) - asked)) $(journals_left "$dir")"
}

read -r base_window base_signal _ < <(run 0)
read -r window signal left < <(run "$count")

# The time until every journal is settled, the window open meanwhile.
dir=$(new_game "$count")
begun=$(now_ms)
SDL_VIDEODRIVER=x11 "$dir/jogakmal" >/dev/null 2>&1 &
pid=$!
until [ "$(journals_left "$dir")" -eq 0 ] || ! kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
done
settled=$(($(now_ms) - begun))
kill -TERM "$pid"
wait "$pid"

echo "Journals left behind: $count, under Xvfb"
echo
echo "| | none (baseline) | $count journals | against the baseline |"
echo "|---|---|---|---|"
awk -v bw="$base_window" -v w="$window" -v bs="$base_signal" -v s="$signal" 'BEGIN {
    printf "| start to window | %d ms | %d ms | %.2fx |\n", bw, w, w / bw
    printf "| SIGTERM a second after the window, to exit | %d ms | %d ms | %.2fx |\n", bs, s, s / bs }'
echo "| journals left for the next start after the signal | | $left | |"
echo "| start until every journal is settled | | $settled ms | |"
