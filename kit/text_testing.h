// What the kit's own tests may ask of its text drawing.
#pragma once

#include <cstddef>

namespace kit_testing {

// Code points rasterised since the start; drawing a text whose characters are
// all cached adds none.
std::size_t CachedGlyphCount();
// Ascent plus descent of the face texts are drawn with, 0 without a face.
int TextCellHeight();
// Whether the face at `file` would be accepted to draw texts with.
bool IsUsableTextFace(const char* file, long index);

}  // namespace kit_testing
