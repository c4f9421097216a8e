#include "game.h"

// The program takes no command line.
int main(int, char**) {
    return RunGame();
}
