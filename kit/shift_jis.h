// Character-by-character Shift-JIS (CP932) decoding for the text and path
// code, which walk a string without building a decoded copy of it.
#pragma once

namespace kit {

constexpr char32_t kReplacementChar = U'\uFFFD';

// Decodes the character at `text` and moves `text` past it. A lead byte
// (0x81-0x9F, 0xE0-0xFC) takes the byte after it, whatever that byte is; a
// lead byte at the very end of the string has no partner, so it stands for
// U+FFFD and consumes only itself. Characters CP932 has no mapping for come
// back as U+FFFD. Call only while *text is not the terminating zero.
char32_t NextShiftJisChar(const unsigned char*& text);

}  // namespace kit
