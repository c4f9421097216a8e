#include "internal.h"

int GetMousePosition(int* x, int* y) {
    *x = 0;
    *y = 0;
    return 0;
}
int SetMousePosition(int, int) { return 0; }
int GetMouseButtons() { return 0; }
int IsKeyDown(int) { return 0; }
int WaitForAnyInput() { return 0; }
