#!/usr/bin/env bash
# Every sentence of the large bank, its word in place, passes hunspell with
# Debian's Korean dictionary, but for the reviewed exceptions (each with its reason).
# Usage: tests/bank_spelling_test.sh content/sentences.tsv docs/sentence_bank/spelling_exceptions.tsv
set -euo pipefail
bank=$1
exceptions=$2
if ! command -v hunspell >/dev/null || [ ! -f /usr/share/hunspell/ko.dic ]; then
    echo "hunspell with hunspell-ko is needed (tools/setup.sh --test installs it)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Line number, then the filled sentence without its full stop.
awk -F'\t' 'NR > 1 && NF >= 2 { s = $2; sub(/\{\}/, $1, s); sub(/\.$/, "", s); print NR "\t" s }' "$bank" >"$work/filled"
cut -f2 "$work/filled" | hunspell -d ko -l | sort -u >"$work/rejected"
tail -n +2 "$exceptions" | cut -f1 | sort -u >"$work/allowed"
comm -23 "$work/rejected" "$work/allowed" >"$work/wrong"
if [ -s "$work/wrong" ]; then
    while IFS= read -r token; do
        grep -P "(^|\t| )\Q$token\E( |$)" "$work/filled" | sed "s/^/line /; s/\t/: /; s/$/   [$token]/"
    done <"$work/wrong"
    echo "hunspell rejects $(wc -l <"$work/wrong") spellings above" >&2
    exit 1
fi
echo "$(wc -l <"$work/filled") sentences pass hunspell"
