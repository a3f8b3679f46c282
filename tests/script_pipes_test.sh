#!/usr/bin/env bash
# No script pipes into head: under pipefail, head closing the pipe first makes
# the writer fail with a broken pipe, now and then, on a loaded machine. sed -n
# reads its input to the end.
set -euo pipefail
cd "$(dirname "$0")/.."
if found=$(grep -rnE '\|[[:space:]]*head([[:space:]]|$)' --include='*.sh' tools tests bench packaging debian 2>/dev/null); then
    echo "$found"
    echo "pipes into head, above: use sed -n 1p (or 1,Np)" >&2
    exit 1
fi
echo "no script pipes into head"
