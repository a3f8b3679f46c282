#include "screens/fallback_face.hpp"

// Defined in the source generated from screens/fallback_face/JogakmalFallback.ttf.
extern const unsigned char jogakmal_fallback_face[];
extern const std::size_t jogakmal_fallback_face_size;

std::span<const unsigned char> built_in_face_bytes()
{
    return {jogakmal_fallback_face, jogakmal_fallback_face_size};
}
