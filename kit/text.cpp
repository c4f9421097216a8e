#include "internal.h"

namespace kit {
void StartText() {}
void StopText() {}
}  // namespace kit

int DrawTextAt(int, int, const char*, ColorValue, ColorValue) { return 0; }
int DrawFormattedText(int, int, ColorValue, const char*, ...) { return 0; }
