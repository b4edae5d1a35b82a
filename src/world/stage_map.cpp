#include "world/stage_map.h"

#include <cstring>

#include "core/game_state.h"
#include "core/play_field.h"
#include "platform/platform.h"
#include "world/stage_alone.h"
#include "world/stage_files.h"

char StageMap[MAP_ROWS][MAP_ROW_BYTES];
int mapLength;

void LoadStage(void) {
    ClearScreen();
    if (AloneStageActive() && GameState.stageIndex == 0) {
        for (int row = 0; row < MAP_ROWS; ++row) AloneStageLine(row, StageMap[row], MAP_LINE_BUFFER);
    } else {
        char path[STAGE_PATH_BYTES];
        StagePath(GameState.stageIndex + 1, path, sizeof path);
        int file = OpenTextFile(path);
        for (int row = 0; row < MAP_ROWS; ++row) ReadLine(StageMap[row], MAP_LINE_BUFFER, file);
        CloseFile(file);
    }
    mapLength = static_cast<int>(strnlen(StageMap[0], MAP_ROW_BYTES));
    // A flight in progress goes on into the new attempt, but a fall out of
    // the map does not: its speed would carry the player straight through
    // the floor at the start, in this attempt and every one after it.
    if (PlayerState.y >= MAP_BOTTOM) {
        PlayerState.gravityOn = 0;
        PlayerState.vy = 0.0f;
        PlayerState.vx = 0.0f;
    }
    PlayerState.x = 100.0f;
    PlayerState.y = 500.0f;
    PlayerState.mirrored = 0;
    memset(EnemyPool, 0, sizeof EnemyPool);
    memset(ShotPool, 0, sizeof ShotPool);
    cameraX = 0.0f;
}
