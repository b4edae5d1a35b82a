// Shared fixtures for tests that run the game code on the fake platform.
#pragma once

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

// A fresh temporary folder holding MapData/ (and media/ when asked).
std::string MakeTempDataFolder(void);

// Writes MapData/stageN.txt under `folder` with the rows joined by `lineEnd`
// (and `lineEnd` after the last row too unless noFinalEnd).
void WriteStageFile(const std::string& folder, int stageNumber, const std::vector<std::string>& rows,
                    const char* lineEnd = "\r\n", bool noFinalEnd = false);

// A flat stage of `columns` columns: sky, ground on row 11, extra rows
// given as (row, column, byte) edits.
struct TileEdit {
    int row, column;
    char tile;
};
std::vector<std::string> FlatStage(int columns, const std::vector<TileEdit>& edits = {});

// The fake and the game back to program start, data read from `folder`.
void ResetWorld(const std::string& folder);

// Loads stage `stageNumber` from `folder` as the play field.
void LoadFixtureStage(const std::string& folder, int stageNumber = 1);

// Runs `passes` world frames at 1/30 s with the given keys held.
void RunWorldPasses(int passes, const std::vector<int>& keys = {}, float dt = 1.0f / 30.0f);

// Holds exactly these keys (scan codes).
void HoldKeys(const std::vector<int>& keys);

// Draw calls of the frame being drawn, of one op and handle.
int CountFrameDraws(int op, int handle);

// The repository's own data folder (media/ and MapData/).
std::string RepoDataFolder(void);

#include <functional>

// Keys held at each presentation tick: the function gets the tick number
// and returns the scan codes to hold for it.
void SetKeyScript(std::function<std::vector<int>(long long tick)> script);
void ClearKeyScript(void);

// For tests that read the English texts: this run is in English while the
// guard lives, whatever the settings say, as --lang en makes it.
struct EnglishForTest {
    EnglishForTest();
    ~EnglishForTest();
};
