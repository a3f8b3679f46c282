# Sourced by the scripts that build SDL2, SDL2_ttf, SDL2_image and FreeType for
# another platform (the browser, Windows): the same pinned Debian source
# packages, fetched through a private deb-src configuration so the system's apt
# setup stays untouched, unpacked and trimmed the same way.
SDL2_V=2.26.5+dfsg-1
TTF_V=2.20.1+dfsg-2
IMG_V=2.6.3+dfsg-1
FT_V=2.12.1+dfsg-5+deb12u4

# fetch_debian_sources WORK: unpacks the four sources under WORK/src and sets
# SDL2_SRC, TTF_SRC, IMG_SRC and FT_SRC.
fetch_debian_sources() {
  local work=$1
  rm -rf "$work"; mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d" "$work/src"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$work/apt/sources.list.d/debian-src.sources"
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$work/apt/sources.list.d/debian-src.list"
  fi
  local apt=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources.list.d" -o Dir::State::Lists="$work/apt/lists")
  apt-get "${apt[@]}" -q update
  (
    cd "$work/src"
    chown _apt "$work/src" 2>/dev/null || true   # else apt warns 'Download is performed unsandboxed as root' (harmless)
    apt-get "${apt[@]}" -q source --download-only \
      "libsdl2=$SDL2_V" "libsdl2-ttf=$TTF_V" "libsdl2-image=$IMG_V" "freetype=$FT_V"
    for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null; done   # hashes were verified by apt against the signed index
  )
  SDL2_SRC=$(echo "$work"/src/libsdl2-2.*/)     TTF_SRC=$(echo "$work"/src/libsdl2-ttf-*/)
  IMG_SRC=$(echo "$work"/src/libsdl2-image-*/)  FT_SRC=$(echo "$work"/src/freetype-*/)
  # SDL2_image 2.6.3's package config asks for libjpeg/libpng even with the stb backend: fix that.
  sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$IMG_SRC/SDL2_imageConfig.cmake.in"
  # PNG only: without this stb_image keeps its JPEG decoder even with JPG off.
  sed -i '/^#define STBI_ONLY_JPEG$/d' "$IMG_SRC/IMG_stb.c"
  # FreeType for TrueType faces only (the game's face is TrueType): the PostScript,
  # bitmap and SDF modules would only make the program larger.
  sed -i -E '/FT_USE_MODULE/{/(autofit_module_class|tt_driver_class|psnames_module_class|sfnt_module_class|ft_smooth_renderer_class)/!d}' \
    "$FT_SRC/include/freetype/config/ftmodule.h"
}
