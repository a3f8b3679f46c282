#!/usr/bin/env bash
# A session's row reaches the disk before its journal is removed: the test
# suite's logger writes one row to a new log while strace watches the system
# calls, and the log's write, its fsync and the fsync of its folder must all
# come before the journal's unlink. A power cut in between then leaves the row,
# or the journal that brings the row back; never neither.
#   tests/durable_row_test.sh TESTS_BINARY
set -euo pipefail
tests_binary=$1
command -v strace >/dev/null || { echo "strace is needed (tools/setup.sh --test installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LeakSanitizer cannot run under ptrace; the sanitizer build's leaks are checked elsewhere.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=openat,open,write,fsync,fdatasync,unlink,unlinkat -o "$work/trace" \
    "$tests_binary" --gtest_filter=SessionLog.FirstSessionWritesHeaderAndRowByteForByte >"$work/out" ||
    { cat "$work/out"; exit 1; }
awk '
    # The log opened for its row, and its folder opened to be synced.
    /open(at)?\(.*_sessions\.csv", O_WRONLY/ { log_fd = $NF; next }
    /open(at)?\(.*", O_RDONLY\|O_CLOEXEC\|O_DIRECTORY\) = [0-9]+$/ { dir_fd = $NF; next }
    log_fd != "" && $0 ~ "write\\(" log_fd ", \"game,status" { wrote = NR }
    log_fd != "" && $0 ~ "fsync\\(" log_fd "\\)" && wrote { synced = NR }
    dir_fd != "" && $0 ~ "fsync\\(" dir_fd "\\)" && wrote { folder_synced = NR }
    /unlink(at)?\(.*\.journal"/ && wrote && !removed { removed = NR }
    END {
        if (!wrote) { print "FAIL: the row was not seen written"; exit 1 }
        if (!removed) { print "FAIL: the journal was not seen removed"; exit 1 }
        if (!synced || synced > removed) { print "FAIL: the journal goes before the row is synced"; exit 1 }
        if (!folder_synced || folder_synced > removed) { print "FAIL: the journal goes before the new log is in its folder for good"; exit 1 }
        print "the row and the new log'"'"'s folder reach the disk before the journal goes"
    }' "$work/trace"
