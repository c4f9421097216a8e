// libFuzzer entry for the BMP decoder: any bytes must be refused or decoded
// into exactly width * height pixels, without touching memory outside them.
#include <cstddef>
#include <cstdint>

#include "bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::DecodedBmp decoded = kit::DecodeBmp({data, size});
    if (decoded.error == nullptr) {
        const auto expected = static_cast<std::size_t>(decoded.width) * decoded.height;
        if (decoded.width <= 0 || decoded.height <= 0 || decoded.pixels.size() != expected) {
            __builtin_trap();
        }
    } else if (!decoded.pixels.empty()) {
        __builtin_trap();
    }
    return 0;
}
