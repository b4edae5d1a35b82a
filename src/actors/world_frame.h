// One frame of the play field, in its fixed order: tiles and spawning,
// the player with the shots, the enemies, then the goal.
#pragma once

// The cells of every strip alternate every 8 passes: about four times a
// second at the normal pace.
const int ANIM_PASSES_PER_CELL = 8;

void UpdateWorld(void);

// True when x has reached the goal line, 10.5 columns before the map's end.
bool ReachedGoal(float x);
