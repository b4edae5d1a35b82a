// The player's shots: fired on a new press while facing right, straight
// to the right, at most five in flight.
#pragma once

const float SHOT_SPEED = 450.0f;
const float SHOT_MUZZLE_OFFSET = 25.0f;
const float SHOT_RANGE = 1000.0f;   // px right of the camera: 200 px past the screen

void UpdateShots(int pad);
