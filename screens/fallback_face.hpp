#pragma once

#include <cstddef>
#include <span>

// The bytes of the face compiled into the program (a renamed subset of
// NanumGothicBold, see tools/make_fallback_face.py), used when no font file loads.
[[nodiscard]] std::span<const unsigned char> built_in_face_bytes();
