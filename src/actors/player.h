// The player's frame: controls, shots, walking, dashing, jumping and
// falling against the tile probe, the camera, and the drawing.
#pragma once

const float PLAYER_WALK_SPEED = 200.0f;    // px/s on the ground
const float PLAYER_DASH_SPEED = 400.0f;
// In the air the step is counted per pass, not per second: with two
// presentations a pass this is 90 px/s (180 dashing), a floaty carry.
const float PLAYER_AIR_STEP = 3.0f;
const float PLAYER_AIR_DASH_STEP = 6.0f;
const float PLAYER_GRAVITY = 40.0f;        // taken off vy every pass
const float JUMP_SPEED = 700.0f;           // ~193 px high at 30 passes/s
const float JUMP_DRIFT = 100.0f;
const float CAMERA_LINE = 350.0f;          // scroll once the player passes it

void UpdatePlayer(int animFrame);
