#include "internal.h"

namespace kit {
void ResetTransparentColor() {}
void ReleaseAllPictures() {}
}  // namespace kit

int SetTransparentColor(int, int, int) { return 0; }
int LoadImageFile(const char*, int) { return -1; }
int DrawImage(int, int, int, int) { return -1; }
