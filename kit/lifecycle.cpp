#include "internal.h"

// Placeholder start: no window yet.
namespace {
bool started = false;
}

namespace kit {
bool IsStarted() { return started; }
}  // namespace kit

int SetScreenMode(int, int, int, int) { return 0; }
int SetWindowTitle(const char*) { return 0; }
int EnableLogFile(int enabled) {
    kit::SetLogEnabled(enabled != 0);
    return 0;
}
int InitLibrary() {
    started = true;
    kit::ResetTransparentColor();
    kit::StartText();
    kit::StartSound();
    return 0;
}
int EndLibrary() {
    if (!started) return 0;
    kit::ReleaseAllPictures();
    kit::StopText();
    kit::StopSound();
    started = false;
    return 0;
}
int ProcessMessage() { return 0; }
