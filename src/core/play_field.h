// Everything that moves on the play field lives in one plain record type,
// in fixed stores: the player, five player shots, a hundred enemies and
// enemy shots. Beside them: the camera and the world frame counter.
#pragma once

struct ActorRecord {
    float x;         // world x of the 50x50 box's left edge
    float y;         // world y of its top edge, y grows downward
    int mirrored;    // draw mirror flag; player: 1 faces left; walker: 1 walks right
    int gravityOn;   // 1 while in the air
    float vy;        // px/s, positive upward
    float vx;        // px/s, air drift
    int active;      // pools: 1 in use
    int kind;        // enemy pool: EnemyKind
    int hp;          // enemy pool: hit points left
};

typedef ActorRecord ShotSlot;
typedef ActorRecord EnemySlot;

enum EnemyKind {
    KIND_WALKER = 5,
    KIND_TURRET = 6,
    KIND_WALKING_TURRET = 7,
    KIND_BLOCK = 8,
    KIND_ENEMY_SHOT = 9,
};

const int SHOT_SLOTS = 5;
const int ENEMY_SLOTS = 100;

extern ActorRecord PlayerState;
extern ShotSlot ShotPool[SHOT_SLOTS];
extern EnemySlot EnemyPool[ENEMY_SLOTS];
extern float cameraX;
extern int frameCounter;
extern int fireLatch;

// Lowest free enemy slot, or ENEMY_SLOTS when all are in use.
int FindFreeEnemySlot(void);
