#include "blit_expand.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kit {
namespace {

// Threes do not split into vector lanes the way twos and fours do, and the
// compiler leaves this loop scalar: four converted pixels make three
// vectors of repeats, each one shuffle of them.
void ExpandRowBy3(const std::uint16_t* from, int width, std::uint32_t* to) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
        const __m128i four = _mm_setr_epi32(
            static_cast<int>(ToXrgb8888(from[x])), static_cast<int>(ToXrgb8888(from[x + 1])),
            static_cast<int>(ToXrgb8888(from[x + 2])), static_cast<int>(ToXrgb8888(from[x + 3])));
        auto* out = reinterpret_cast<__m128i*>(to + 3 * x);
        _mm_storeu_si128(out, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
        _mm_storeu_si128(out + 1, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_si128(out + 2, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
    }
#endif
    for (; x < width; ++x) std::fill_n(to + 3 * x, 3, ToXrgb8888(from[x]));
}

// With the repeat count known the compiler turns the loop into a few vector
// shuffles per group of pixels, where a loop over a count held in a variable
// stays one store at a time.
template <int kScale>
void ExpandRowBy(const std::uint16_t* from, int width, std::uint32_t* to) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = ToXrgb8888(from[x]);
        for (int repeat = 0; repeat < kScale; ++repeat) to[kScale * x + repeat] = pixel;
    }
}

void ExpandRow(const std::uint16_t* from, int width, int scale, std::uint32_t* to) {
    switch (scale) {
        case 1:
            return ExpandRowBy<1>(from, width, to);
        case 2:
            return ExpandRowBy<2>(from, width, to);
        case 3:
            return ExpandRowBy3(from, width, to);
        case 4:
            return ExpandRowBy<4>(from, width, to);
        default:
            for (int x = 0; x < width; ++x) std::fill_n(to + x * scale, scale, ToXrgb8888(from[x]));
    }
}

}  // namespace

void ExpandPicture(const std::uint16_t* picture, int width, int height, int scale, void* to,
                   int pitchBytes) {
    if (scale < 1) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * scale * sizeof(std::uint32_t);
    auto* line = static_cast<std::uint8_t*>(to);
    for (int y = 0; y < height; ++y) {
        // One row converted and widened, then copied down for the rest of
        // its square: a copy costs less than converting again.
        ExpandRow(picture + static_cast<std::size_t>(y) * width, width, scale,
                  reinterpret_cast<std::uint32_t*>(line));
        for (int repeat = 1; repeat < scale; ++repeat)
            std::memcpy(line + static_cast<std::ptrdiff_t>(repeat) * pitchBytes, line, rowBytes);
        line += static_cast<std::ptrdiff_t>(scale) * pitchBytes;
    }
}

}  // namespace kit
