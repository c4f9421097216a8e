#include "internal.h"

namespace kit {
std::u32string DecodeShiftJis(const char*) { return {}; }
std::string ShiftJisPathToNative(const char* path) { return path; }
}  // namespace kit
