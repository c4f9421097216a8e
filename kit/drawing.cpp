#include "internal.h"

ColorValue PackColor(int red, int green, int blue) {
    return kit::IsStarted() ? kit::ToRgb565(red, green, blue) : 0;
}
int DrawDisc(int, int, int, ColorValue, int) { return 0; }
