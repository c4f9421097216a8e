/*
 * Decodes Shift-JIS (CP932) text one character at a time into Unicode code points, through lookup
 * tables built once from iconv's CP932 converter. NextShiftJisChar looks the byte at the cursor up
 * in the single-byte table, or with the byte after it in the lead-by-trail table, and moves the
 * cursor on. DecodeShiftJis and ShiftJisPathToNative repeat that up to the terminating zero; the
 * latter writes each code point as UTF-8 and turns backslashes into slashes.
 */
#include "shift_jis.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <vector>

#include "internal.h"

namespace {

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

int LeadIndex(unsigned char lead) {
    // Packs both lead ranges into rows with no gap between them: 0x81 gives 0, 0x9F gives 30, and
    // 0xE0 gives 0x1F, which is 31, the row right after.
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F;
}
constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

// The whole of CP932 is decoded once, through glibc's converter, into two
// tables: texts are drawn every frame, and a call into iconv per character
// would cost more than the drawing.
class Cp932Table {
  public:
    Cp932Table() : single_{}, double_(kLeadCount * 256, kit::kReplacementChar) {
        single_.fill(kit::kReplacementChar);
        iconv_t converter = iconv_open("UTF-32LE", "CP932");
        if (converter == reinterpret_cast<iconv_t>(-1)) {
            // Without the converter, ASCII is all that can be read.
            kit::Log("Shift-JIS: no CP932 converter; only ASCII texts will read");
            // Here bytes from 0x80 up keep U+FFFD, and so does every double-byte entry.
            for (int byte = 0; byte < 0x80; ++byte) single_[byte] = static_cast<char32_t>(byte);
            return;
        }
        for (int byte = 0; byte < 256; ++byte) {
            // Lead bytes are decoded only together with a trail, in the loop below. Their
            // single-byte slots stay U+FFFD, and NextShiftJisChar never reads those slots.
            if (IsLeadByte(static_cast<unsigned char>(byte))) continue;
            const unsigned char bytes[1] = {static_cast<unsigned char>(byte)};
            single_[byte] = Convert(converter, bytes, 1);
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
            // Every trail value is tried, including the ones CP932 leaves unmapped, so Double can
            // take any byte without a range check.
            for (int trail = 0; trail < 256; ++trail) {
                const unsigned char bytes[2] = {static_cast<unsigned char>(lead),
                                                static_cast<unsigned char>(trail)};
                double_[LeadIndex(bytes[0]) * 256 + trail] = Convert(converter, bytes, 2);
            }
        }
        iconv_close(converter);
    }

    char32_t Single(unsigned char byte) const { return single_[byte]; }
    char32_t Double(unsigned char lead, unsigned char trail) const {
        return double_[LeadIndex(lead) * 256 + trail];
    }

  private:
    // One character in, exactly one code point out, or U+FFFD.
    static char32_t Convert(iconv_t converter, const unsigned char* bytes, std::size_t size) {
        char in[2];
        std::memcpy(in, bytes, size);
        char* inPointer = in;
        std::size_t inLeft = size;
        unsigned char out[8];
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
        iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        // Exactly four bytes written is one UTF-32 code point. Leftover input, or output of any
        // other length, is refused.
        if (result == static_cast<std::size_t>(-1) || inLeft != 0 || outLeft != sizeof out - 4) {
            return kit::kReplacementChar;
        }
        const char32_t code = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                              static_cast<char32_t>(out[2]) << 16 |
                              static_cast<char32_t>(out[3]) << 24;
        // A decoded zero also becomes U+FFFD, so no entry in the tables is U+0000.
        return code == 0 ? kit::kReplacementChar : code;
    }

    std::array<char32_t, 256> single_;
    std::vector<char32_t> double_;
};

const Cp932Table& Table() {
    // Built on the first call and shared after it; C++ initialises a local static only once, even
    // when threads reach it together.
    static const Cp932Table table;
    return table;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

namespace kit {

char32_t NextShiftJisChar(const unsigned char*& text) {
    const unsigned char first = *text++;
    if (!IsLeadByte(first)) return Table().Single(first);
    // The cursor stays on the terminator, so the caller's loop stops there and does not read past
    // the string.
    if (*text == 0) return kReplacementChar;
    return Table().Double(first, *text++);
}

std::u32string DecodeShiftJis(const char* text) {
    std::u32string decoded;
    if (text == nullptr) return decoded;
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    while (*cursor != 0) decoded += NextShiftJisChar(cursor);
    return decoded;
}

std::string ShiftJisPathToNative(const char* path) {
    std::string native;
    if (path == nullptr) return native;
    const auto* cursor = reinterpret_cast<const unsigned char*>(path);
    while (*cursor != 0) {
        // CP932 reads a lone 0x5C as the backslash; the second byte of a
        // double-byte character never decodes to it, so it stays in the name.
        const char32_t code = NextShiftJisChar(cursor);
        // Every code point is written as UTF-8, U+FFFD included, so an unmapped character still
        // leaves bytes in the path.
        AppendUtf8(native, code == U'\\' ? U'/' : code);
    }
    return native;
}

}  // namespace kit
