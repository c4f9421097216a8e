#include "internal.h"

namespace kit {
void StartSound() {}
void StopSound() {}
}  // namespace kit

int LoadSoundFile(const char*, int, int) { return -1; }
int PlaySoundHandle(int, int, int) { return -1; }
