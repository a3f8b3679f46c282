#!/usr/bin/env bash
# Builds the Windows game on Debian: the libraries (tools/build-windows-deps.sh,
# once per machine), jogakmal.exe cross-built with mingw-w64, and in
# build-windows/dist/ a setup program (NSIS) and a portable .zip.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${WINDOWS_DEPS_PREFIX:-/opt/windows-deps}
tools/build-windows-deps.sh "$prefix"
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DJOGAKMAL_TESTS=OFF -DJOGAKMAL_BENCH=OFF >/dev/null
cmake --build build-windows
version=$(sed -n 's/^project(jogakmal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# What a player gets: the program, its assets and a short text, nothing else.
stage=build-windows/stage/Jogakmal
rm -rf build-windows/stage build-windows/dist
mkdir -p "$stage" build-windows/dist
cp build-windows/bin/jogakmal.exe "$stage/"
cp -r assets "$stage/assets"
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
cmake -DSOURCE_DIR="$PWD" -DARTEFACT=windows -DOUTPUT="$stage/THIRD_PARTY_NOTICES.lf" -P cmake/third_party_notices.cmake
sed 's/$/\r/' "$stage/THIRD_PARTY_NOTICES.lf" >"$stage/THIRD_PARTY_NOTICES.txt" && rm "$stage/THIRD_PARTY_NOTICES.lf"
# The guide's last line names it.
sed 's/$/\r/' RESEARCH_BASIS.md >"$stage/RESEARCH_BASIS.md"
# Every file dated as the release (debian/changelog's date), and the zip's entries in a
# fixed order without extra attributes, so one commit gives the same zip.
epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -S Timestamp)}
find build-windows/stage -exec touch -h -d "@$epoch" {} +
makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" \
    -DOUTFILE="$PWD/build-windows/dist/jogakmal-$version-setup.exe" packaging/windows/jogakmal.nsi
(cd build-windows/stage && find Jogakmal | LC_ALL=C sort | TZ=UTC zip -qX "../dist/jogakmal-$version-portable.zip" -@)
ls -l build-windows/dist
