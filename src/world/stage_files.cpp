/*
 * Builds stage paths and checks the stages in order by opening each and reading its first line,
 * stopping at the first failure with the reason in why.
 */
#include "world/stage_files.h"

#include <cstdio>

#include "core/game_state.h"
#include "platform/platform.h"
#include "world/stage_map.h"

void StagePath(int stageNumber, char* out, int outSize) {
    snprintf(out, outSize, "MapData\\stage%d.txt", stageNumber);
}

bool CheckStageFiles(char* why, int whySize) {
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        char path[STAGE_PATH_BYTES];
        StagePath(n, path, sizeof path);
        int file = OpenTextFile(path);
        if (file == 0) {
            snprintf(why, whySize, "%s", PlatformError());
            return false;
        }
        char line[MAP_LINE_BUFFER];
        int got = ReadLine(line, sizeof line, file);
        CloseFile(file);
        if (got == -1) {
            // The file is closed by now, so path can be rewritten for the message, as
            // MapData/stage3.txt with forward slashes.
            for (char* p = path; *p; ++p)
                if (*p == '\\') *p = '/';
            snprintf(why, whySize, "%s: stage file is empty or cannot be read", path);
            return false;
        }
    }
    return true;
}
