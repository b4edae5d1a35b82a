#include "world/stage_map.h"

#include <cstring>

#include "actors/play_field.h"
#include "app/assets.h"
#include "app/game_state.h"
#include "platform/platform.h"

char StageMap[MAP_ROWS][MAP_ROW_BYTES];
int mapLength;

void LoadStage(void) {
    ClearScreen();
    char path[MAP_LINE_BUFFER];
    StagePath(GameState.stageIndex + 1, path, sizeof path);
    int file = OpenTextFile(path);
    for (int row = 0; row < MAP_ROWS; ++row) ReadLine(StageMap[row], MAP_LINE_BUFFER, file);
    CloseFile(file);
    mapLength = static_cast<int>(strnlen(StageMap[0], MAP_ROW_BYTES));
    PlayerState.x = 100.0f;
    PlayerState.y = 500.0f;
    PlayerState.mirrored = 0;
    memset(EnemyPool, 0, sizeof EnemyPool);
    memset(ShotPool, 0, sizeof ShotPool);
    cameraX = 0.0f;
}
