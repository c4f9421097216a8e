#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "internal.h"

// "Log.txt" in the working directory, made afresh at each start while the log
// is on. With the log off the kit never touches the file, not even to delete
// an old one, and drops every line.
namespace {
bool logEnabled = true;
std::FILE* logFile = nullptr;
}  // namespace

namespace kit {

void SetLogEnabled(bool enabled) {
    logEnabled = enabled;
    if (!enabled) CloseLog();
}

void OpenLog() {
    if (!logEnabled || logFile != nullptr) return;
    logFile = std::fopen("Log.txt", "w");
}

void CloseLog() {
    if (logFile == nullptr) return;
    std::fclose(logFile);
    logFile = nullptr;
}

void Log(const char* format, ...) {
    if (!logEnabled || logFile == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
    const std::size_t length = std::strlen(format);
    if (length == 0 || format[length - 1] != '\n') std::fputc('\n', logFile);
    // A line that is in the file when the process dies is worth more than
    // the few microseconds a flush costs.
    std::fflush(logFile);
}

}  // namespace kit
