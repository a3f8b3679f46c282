#!/usr/bin/env bash
# tools/release.sh refuses what must not become a release, with a message that
# says why: no version, a dirty tree, no tag, versions that disagree, a commit
# the tests have not passed on. Runs in a scratch clone and builds nothing.
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$source_dir/tests/script_helpers.sh"

git clone -q --no-local "$source_dir" "$scratch/repo"
cd "$scratch/repo"
git config user.name "release test"
git config user.email "release-test@localhost"
commit_all() { git add -A && git commit -qm "$1"; }

# expect_refusal WHAT TEXT ARGS...: release.sh refuses and its message holds TEXT.
expect_refusal() {
    local what=$1 text=$2 out
    shift 2
    if out=$(tools/release.sh --check "$@" 2>&1); then
        fail "$what: release.sh went ahead"
    elif ! grep -qF -- "$text" <<<"$out"; then
        fail "$what: the message does not say '$text': $out"
    fi
}

expect_refusal "no version" "give the version"
expect_refusal "a version that is not one" "give the version" 1.2

echo "a change" >>README.md
expect_refusal "a dirty tree" "not committed" 9.9.9
git checkout -q README.md

expect_refusal "no tag" "no tag v9.9.9" 9.9.9

sed -i 's/^project(jogakmal VERSION [0-9.]*/project(jogakmal VERSION 9.9.9/' CMakeLists.txt
commit_all "9.9.9 in CMakeLists.txt only"
git tag v9.9.9
expect_refusal "versions that disagree" "debian/changelog says 0.1.0" 9.9.9
expect_refusal "versions that disagree" "AppStream says 0.1.0" 9.9.9

sed -i '1s/^jogakmal ([^)]*)/jogakmal (9.9.9)/' debian/changelog
sed -i '0,/<release version="[^"]*"/s//<release version="9.9.9"/' packaging/linux/kr.jogakmal.Jogakmal.metainfo.xml
sed -i '0,/^## Not yet released$/s//## 9.9.9 (2026-12-31)/' CHANGELOG.md
commit_all "9.9.9 everywhere"
git tag -f v9.9.9 >/dev/null
expect_refusal "a commit the tests have not passed on" "has not passed" 9.9.9

git rev-parse HEAD >>"$(git rev-parse --git-common-dir)/jogakmal-tests-passed"
out=$(tools/release.sh --check 9.9.9 2>&1) || fail "a tested, tagged, consistent commit was refused: $out"

[ "$failures" -eq 0 ] && echo "release.sh refuses a missing version, a dirty tree, no tag, disagreeing versions and an untested commit"
[ "$failures" -eq 0 ]
