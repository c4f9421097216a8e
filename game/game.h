#pragma once

// Runs the whole game: start-up, the frame loop and shutdown. Returns the
// process's exit status: 0 after a normal end, -1 when the kit cannot start.
int RunGame();
