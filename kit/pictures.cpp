// Pictures: loaded once into the screen's 16-bit colour, drawn by row copies.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bmp_decoder.h"
#include "file_bytes.h"
#include "internal.h"

namespace {

// A run of pixels that a transparent draw copies.
struct Span {
    std::uint16_t x;
    std::uint16_t length;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;
    std::uint16_t key = 0;  // the transparent colour at the load
    // Found once at load so that a transparent draw tests no pixel where it
    // need not: a row of few opaque runs is copied run by run; a row broken
    // into many (dithering, noise) is compared lane by lane instead, which
    // costs the same whatever the pattern.
    std::vector<Span> opaque;
    std::vector<std::uint32_t> rowStart;  // height + 1 indices into `opaque`
    std::vector<bool> compareRow;         // rows drawn by comparing, with no runs kept
};

std::uint16_t transparentKey = 0;
std::vector<Picture> pictures;

// Beyond this many runs in a row, comparing every pixel is the cheaper draw.
int MaxRunsPerRow(int width) {
    return 4 + width / 64;
}

void FindOpaqueSpans(Picture& picture) {
    picture.rowStart.reserve(static_cast<std::size_t>(picture.height) + 1);
    picture.compareRow.assign(static_cast<std::size_t>(picture.height), false);
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t first = picture.opaque.size();
        picture.rowStart.push_back(static_cast<std::uint32_t>(first));
        const std::uint16_t* row = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
        int x = 0;
        while (x < picture.width) {
            while (x < picture.width && row[x] == picture.key) ++x;
            const int start = x;
            while (x < picture.width && row[x] != picture.key) ++x;
            if (x > start) {
                picture.opaque.push_back(
                    {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start)});
            }
        }
        if (picture.opaque.size() - first >
            static_cast<std::size_t>(MaxRunsPerRow(picture.width))) {
            picture.opaque.resize(first);
            picture.compareRow[static_cast<std::size_t>(y)] = true;
        }
    }
    picture.rowStart.push_back(static_cast<std::uint32_t>(picture.opaque.size()));
}

// Copies the pixels that are not the key, eight lanes at a time on machines
// with vector units (the compiler lowers the lanes to what the target has).
void CopyUnkeyed(std::uint16_t* dst, const std::uint16_t* src, std::size_t count,
                 std::uint16_t key) {
    using Lanes = std::int16_t __attribute__((vector_size(16)));
    constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(std::int16_t);
    const Lanes keys = Lanes{} + static_cast<std::int16_t>(key);
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Lanes from, to;
        std::memcpy(&from, src + i, sizeof from);
        std::memcpy(&to, dst + i, sizeof to);
        const Lanes keyed = from == keys;
        to = (to & keyed) | (from & ~keyed);
        std::memcpy(dst + i, &to, sizeof to);
    }
    for (; i < count; ++i) {
        if (src[i] != key) dst[i] = src[i];
    }
}

const Picture* FindPicture(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= pictures.size()) return nullptr;
    return &pictures[static_cast<std::size_t>(handle)];
}

}  // namespace

namespace kit {
void ResetTransparentColor() {
    transparentKey = ToRgb565(0, 0, 0);
}
void ReleaseAllPictures() {
    std::vector<Picture>().swap(pictures);
}
}  // namespace kit

// The key is compared with pictures as held in 16-bit colour, so near-white
// pixels go with white.
int SetTransparentColor(int red, int green, int blue) {
    transparentKey = kit::ToRgb565(red, green, blue);
    return 0;
}

// Pictures belong to a running kit: before the start there is nothing to hold
// them, so a load then fails like a missing file. The hold mode has only the
// one way here: pixels in memory.
int LoadImageFile(const char* path, int /*holdMode*/) {
    if (!kit::IsStarted() || path == nullptr) return -1;
    const std::string native = kit::ShiftJisPathToNative(path);
    std::vector<std::uint8_t> bytes;
    if (const char* error = kit::ReadWholeFile(native, bytes)) {
        kit::Log("LoadImageFile: %s: %s", native.c_str(), error);
        return -1;
    }
    kit::DecodedBmp decoded = kit::DecodeBmp(bytes);
    if (decoded.error != nullptr) {
        kit::Log("LoadImageFile: %s: %s", native.c_str(), decoded.error);
        return -1;
    }
    Picture picture;
    picture.width = decoded.width;
    picture.height = decoded.height;
    picture.pixels = std::move(decoded.pixels);
    picture.key = transparentKey;
    FindOpaqueSpans(picture);
    pictures.push_back(std::move(picture));
    return static_cast<int>(pictures.size() - 1);
}

int DrawImage(int x, int y, int handle, int transparent) {
    const Picture* picture = FindPicture(handle);
    std::uint16_t* target = kit::TargetPixels();
    if (picture == nullptr || target == nullptr) return -1;

    // Clipped in 64 bits: a position near the int limits must not wrap.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{x} + picture->width, kit::kScreenWidth);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{y} + picture->height, kit::kScreenHeight);
    if (left >= right || top >= bottom) return 0;

    // Columns and rows of the picture that land on the screen.
    const auto srcLeft = static_cast<int>(left - x);
    const auto srcRight = static_cast<int>(right - x);
    for (auto row = static_cast<int>(top); row < bottom; ++row) {
        const int srcRow = row - y;
        const std::uint16_t* src =
            &picture->pixels[static_cast<std::size_t>(srcRow) * picture->width];
        std::uint16_t* dst = target + static_cast<std::ptrdiff_t>(row) * kit::kScreenWidth;
        // Picture column c lands on screen column x + c, always a clipped one.
        const std::ptrdiff_t shift = x;
        if (transparent == 0) {
            std::memcpy(dst + (shift + srcLeft), src + srcLeft,
                        static_cast<std::size_t>(srcRight - srcLeft) * sizeof(std::uint16_t));
            continue;
        }
        if (picture->compareRow[static_cast<std::size_t>(srcRow)]) {
            CopyUnkeyed(dst + (shift + srcLeft), src + srcLeft,
                        static_cast<std::size_t>(srcRight - srcLeft), picture->key);
            continue;
        }
        const Span* span = picture->opaque.data() + picture->rowStart[srcRow];
        const Span* end = picture->opaque.data() + picture->rowStart[srcRow + 1];
        for (; span != end && span->x < srcRight; ++span) {
            const int from = std::max<int>(span->x, srcLeft);
            const int to = std::min<int>(span->x + span->length, srcRight);
            if (from < to) {
                std::memcpy(dst + (shift + from), src + from,
                            static_cast<std::size_t>(to - from) * sizeof(std::uint16_t));
            }
        }
    }
    return 0;
}
