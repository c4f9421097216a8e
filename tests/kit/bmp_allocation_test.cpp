// The decoder must refuse a lying header before it allocates for it. This
// program replaces the global allocator to watch the largest request; it is a
// program of its own so that no other test runs under the replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "bmp_builder.h"
#include "bmp_decoder.h"

namespace {
std::size_t largestRequest = 0;
}

void* operator new(std::size_t size) {
    largestRequest = std::max(largestRequest, size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::size_t LargestRequestOfDecoding(const bmp_test::Bytes& bytes, bool& refused) {
    largestRequest = 0;
    refused = kit::DecodeBmp(bytes).error != nullptr;
    return largestRequest;
}

TEST(BmpDecoderAllocation, LyingHeadersCostNoMoreThanTheirBytes) {
    struct Case {
        std::string name;
        bmp_test::Bmp bmp;
    };
    const std::vector<Case> cases = {
        {"24bpp claiming 4000x4000",
         {.width = 4000, .height = 4000, .pixels = bmp_test::Bytes(64)}},
        {"top-down 1bpp claiming 16384x2000",
         {.width = 16384,
          .height = -2000,
          .bitsPerPixel = 1,
          .palette = {0, 0xFFFFFF},
          .pixels = bmp_test::Bytes(64)}},
        {"RLE8 claiming 5000x5000 from one run",
         {.width = 5000,
          .height = 5000,
          .bitsPerPixel = 8,
          .compression = 1,
          .palette = {0},
          .pixels = {255, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        bool refused = false;
        EXPECT_LT(LargestRequestOfDecoding(c.bmp.Encode(), refused), 64u * 1024) << c.name;
        EXPECT_TRUE(refused) << c.name;
    }
}

// The watch itself works: an honest picture of the same kind does allocate.
TEST(BmpDecoderAllocation, HonestPicturesAllocateTheirPixels) {
    const bmp_test::Bmp bmp{.width = 300, .height = 300, .pixels = bmp_test::Bytes(300 * 900)};
    bool refused = true;
    EXPECT_GE(LargestRequestOfDecoding(bmp.Encode(), refused), 300u * 300 * 2);
    EXPECT_FALSE(refused);
}

}  // namespace
