#!/usr/bin/env bash
# Builds a release of the commit under test as tools/release.sh builds one, and
# checks it as an adopter would: SHA256SUMS verifies, and each artefact, unpacked,
# carries the licence and the third-party notices. It then compares the release,
# byte for byte, with what the suite built earlier from the same commit in another
# directory: the Debian package, the Windows setup program and zip, and the browser
# bundle packed the way a release packs it.
#   tests/release_build_test.sh EARLIER_DEB_DIR
# The release is built in a scratch clone, where the current version is tagged and
# marked as tested; nothing is tagged or built in this tree.
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
earlier_deb_dir=$(cd "${1:?give the directory that holds the .deb the suite built}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$source_dir/tests/script_helpers.sh"

version=$(sed -n '1s/^jogakmal (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
git clone -q --no-local "$source_dir" "$scratch/repo"
cd "$scratch/repo"
git tag -f "v$version" HEAD >/dev/null
git rev-parse HEAD >>"$(git rev-parse --git-common-dir)/jogakmal-tests-passed"
if ! tools/release.sh "$version" >"$scratch/release.log" 2>&1; then
    tail -n 40 "$scratch/release.log"
    echo "FAIL: tools/release.sh $version"
    exit 1
fi
dist="$scratch/repo/dist/$version"
deb=$(ls "$dist"/jogakmal_"$version"_*.deb)
setup="$dist/jogakmal-$version-setup.exe"
zip="$dist/jogakmal-$version-portable.zip"
web="$dist/jogakmal-$version-web.tar.gz"

# ---- what an adopter checks ----------------------------------------------------
(cd "$dist" && sha256sum -c --quiet SHA256SUMS) || fail "sha256sum -c SHA256SUMS does not pass"
[ "$(wc -l <"$dist/SHA256SUMS")" -eq 4 ] || fail "SHA256SUMS does not list the four artefacts: $(cat "$dist/SHA256SUMS")"

mkdir -p "$scratch/deb"
dpkg-deb -x "$deb" "$scratch/deb"
copyright="$scratch/deb/usr/share/doc/jogakmal/copyright"
for licence in "License: Apache-2.0" "License: OFL-1.1"; do
    grep -qx "$licence" "$copyright" || fail "the .deb's copyright file has no '$licence' stanza"
done

zip_files=$(unzip -Z1 "$zip")
web_files=$(tar -tzf "$web")
for file in Jogakmal/LICENSE.txt Jogakmal/THIRD_PARTY_NOTICES.txt Jogakmal/jogakmal.exe; do
    grep -qx "$file" <<<"$zip_files" || fail "the zip has no $file"
done
for file in web/LICENSE.txt web/THIRD_PARTY_NOTICES.txt web/index.html web/game.wasm web/game.js.br web/game.js.gz; do
    grep -qx "$file" <<<"$web_files" || fail "the browser bundle has no $file"
done
unzip -p "$zip" Jogakmal/LICENSE.txt | grep -q "Apache License" || fail "the zip's LICENSE.txt is not the Apache License"
tar -xzOf "$web" web/THIRD_PARTY_NOTICES.txt | grep -q "SDL2" || fail "the bundle's notices do not name SDL2"

# ---- the same commit built twice -----------------------------------------------
# The setup program is compared whole; that the one built earlier shows the licence
# page and installs LICENSE.txt is what the Windows test checks.
same_bytes() { # WHAT RELEASED EARLIER
    if [ ! -f "$3" ]; then
        fail "$1: nothing built earlier at $3"
    elif ! cmp -s "$2" "$3"; then
        fail "$1: the release differs from the build of the same commit at $3"
    fi
}
same_bytes "Debian package" "$deb" "$earlier_deb_dir/$(basename "$deb")"
same_bytes "Windows setup program" "$setup" "$source_dir/build-windows/dist/$(basename "$setup")"
same_bytes "portable zip" "$zip" "$source_dir/build-windows/dist/$(basename "$zip")"
epoch=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
    -C "$source_dir/build-web" -cf - web | gzip -9 -n >"$scratch/earlier-web.tar.gz"
same_bytes "browser bundle" "$web" "$scratch/earlier-web.tar.gz"

[ "$failures" -eq 0 ] && echo "release $version: SHA256SUMS verifies, each artefact carries the licence and the notices, and all four match the suite's own builds byte for byte"
[ "$failures" -eq 0 ]
