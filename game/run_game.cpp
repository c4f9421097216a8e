#include "game.h"
#include "kit.h"

int RunGame() {
    if (InitLibrary() == -1) return -1;
    EndLibrary();
    return 0;
}
