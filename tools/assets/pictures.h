// The game's five pictures. One room with a grandfather clock runs through
// them all: the player swings its pendulum left and right.
#pragma once

#include "canvas.h"

namespace assets {

Canvas MakeTitleBackground();   // EDGE1
Canvas MakePlayBackground();    // EDGE2
Canvas MakePlayOverlay();       // EDGE4, white is left out
Canvas MakePendulumSprite();    // EDGE5, white is left out
Canvas MakeResultBackground();  // EDGE8

}  // namespace assets
