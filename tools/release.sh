#!/usr/bin/env bash
# Builds a release of the commit tagged vVERSION, from a clean checkout of it, into
# dist/VERSION/: the Debian package, the Windows setup program and portable zip, the
# browser bundle (a tar of build-web/web with its precompressed copies) and SHA256SUMS.
#   tools/release.sh VERSION          e.g. tools/release.sh 0.2.0
#   tools/release.sh --check VERSION  only the checks, no build
# It refuses, and says why, when the working tree holds uncommitted changes, when
# there is no tag vVERSION, when the version in debian/changelog, in CMakeLists.txt
# (which the Windows version resource and the file names take), in the AppStream
# release list and in CHANGELOG.md differ from VERSION, or when the test command
# (tools/test.sh) has not passed on that commit here.
set -euo pipefail
cd "$(dirname "$0")/.."

check_only=0
if [ "${1:-}" = "--check" ]; then
    check_only=1
    shift
fi
version=${1:-}
refuse() {
    echo "release.sh: $*" >&2
    exit 1
}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || refuse "give the version to release, as in: tools/release.sh 0.2.0"

[ -z "$(git status --porcelain)" ] ||
    refuse "the working tree has changes that are not committed; commit or remove them first:
$(git status --short | sed -n 1,10p)"

commit=$(git rev-parse -q --verify "refs/tags/v$version^{commit}") ||
    refuse "there is no tag v$version; tag the commit to release first (git tag v$version)"

# Every place that states the version, as the tagged commit has it.
versions_at() {
    local at=$1
    printf 'debian/changelog %s\n' "$(git show "$at:debian/changelog" | sed -n '1s/^jogakmal (\([^)]*\)).*/\1/p')"
    printf 'CMakeLists.txt %s\n' "$(git show "$at:CMakeLists.txt" | sed -n 's/^project(jogakmal VERSION \([0-9.]*\).*/\1/p')"
    printf 'AppStream %s\n' "$(git show "$at:packaging/linux/kr.jogakmal.Jogakmal.metainfo.xml" |
        sed -n 's/.*<release version="\([^"]*\)".*/\1/p' | sed -n 1p)"
    printf 'CHANGELOG.md %s\n' "$(git show "$at:CHANGELOG.md" | sed -n 's/^## \([0-9][0-9.]*\) .*/\1/p' | sed -n 1p)"
}
disagree=$(versions_at "$commit" | awk -v want="$version" '$2 != want { print "  " $1 " says " ($2 == "" ? "nothing" : $2) }')
[ -z "$disagree" ] || refuse "v$version is tagged, but these do not say $version:
$disagree"

passed="$(git rev-parse --git-common-dir)/jogakmal-tests-passed"
grep -qx "$commit" "$passed" 2>/dev/null ||
    refuse "the test command has not passed on $commit here; run tools/test.sh on it first"

echo "v$version ($commit): the tree is clean, every version says $version and the tests passed"
[ "$check_only" -eq 0 ] || exit 0

# ---- build from a clean checkout --------------------------------------------------
dist="$PWD/dist/$version"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q --no-local . "$work/jogakmal"
git -C "$work/jogakmal" -c advice.detachedHead=false checkout -q "$commit"
rm -rf "$dist"
mkdir -p "$dist"
(
    cd "$work/jogakmal"
    tools/setup.sh --test >/dev/null
    dpkg-buildpackage -b -us -uc >"$work/deb.log" 2>&1 || { tail -n 40 "$work/deb.log"; exit 1; }
    tools/build-windows.sh >"$work/windows.log" 2>&1 || { tail -n 40 "$work/windows.log"; exit 1; }
    tools/build-web.sh >"$work/web.log" 2>&1 || { tail -n 40 "$work/web.log"; exit 1; }
    # The bundle's bytes depend on the files alone: names sorted, times and owners fixed.
    epoch=$(dpkg-parsechangelog -S Timestamp)
    tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
        -C build-web -cf - web | gzip -9 -n >"$dist/jogakmal-$version-web.tar.gz"
)
cp "$work"/jogakmal_"$version"_*.deb "$dist/"
cp "$work/jogakmal/build-windows/dist/jogakmal-$version-setup.exe" \
    "$work/jogakmal/build-windows/dist/jogakmal-$version-portable.zip" "$dist/"
(cd "$dist" && sha256sum -- *.deb *.exe *.zip *.tar.gz >SHA256SUMS)
echo "release $version in dist/$version:"
(cd "$dist" && ls -l)
