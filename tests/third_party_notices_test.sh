#!/usr/bin/env bash
# Checks the third-party notices an artefact carries: every part that
# packaging/third-party/parts.txt lists for it is there, and every library on
# the build's link line (the game's own aside) is named on a "Linked as:" line.
#   tests/third_party_notices_test.sh ARTEFACT BUILD_DIR LINK_TARGET NOTICES_FILE
# e.g. tests/third_party_notices_test.sh web build-web web/game.js build-web/web/THIRD_PARTY_NOTICES.txt
set -euo pipefail
cd "$(dirname "$0")/.."
artefact=$1 build_dir=$2 target=$3 notices=$4
. tests/script_helpers.sh

[ -s "$notices" ] || { echo "FAIL: $artefact: no third-party notices at $notices"; exit 1; }
text=$(tr -d '\r' <"$notices")

while IFS='|' read -r part artefacts _; do
    part=$(echo "$part" | sed 's/^ *//; s/ *$//')
    case "$part" in '#'* | '') continue ;; esac
    case " $artefacts " in *" $artefact "*) ;; *) continue ;; esac
    grep -qxF -- "$part" <<<"$text" || fail "$artefact: the notices do not name '$part'"
done <packaging/third-party/parts.txt

# FreeType's licence: its credit, with the year of the release.
grep -qE '^Portions of this software are copyright © [0-9]{4} The FreeType Project \(www\.freetype\.org\)\.$' <<<"$text" ||
    fail "$artefact: the FreeType credit lacks its year"

linked=$(grep '^Linked as: ' <<<"$text" | sed 's/^Linked as: //; s/, /\n/g')
link_line=$(ninja -C "$build_dir" -t commands "$target" | tail -1)
libraries=$(tr ' ' '\n' <<<"$link_line" | sed -n -E 's#^-l(.+)$#\1#p; s#^(.*/)?lib([^/]+)\.a$#\2#p' |
    grep -v '^jogakmal' | sort -u)
[ -n "$libraries" ] || fail "$artefact: no libraries found on the link line of $target"
for library in $libraries; do
    grep -qxF -- "$library" <<<"$linked" || fail "$artefact: $library is linked in but not named in the notices"
done

[ "$failures" -eq 0 ] && echo "$artefact: the notices name every part and every linked library ($(wc -w <<<"$libraries") libraries)"
[ "$failures" -eq 0 ]
