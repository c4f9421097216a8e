#include <cstdarg>
#include <cstdio>

#include "internal.h"

namespace {
bool logEnabled = true;
}

namespace kit {
void SetLogEnabled(bool enabled) { logEnabled = enabled; }
void OpenLog() {}
void CloseLog() {}
void Log(const char* format, ...) {
    if (!logEnabled) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
}  // namespace kit
