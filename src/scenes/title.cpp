#include <cstdio>

#include "core/assets.h"
#include "core/fonts.h"
#include "core/game_state.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "world/stage_map.h"

namespace {

struct MenuEntry {
    int x;
    int y;
    char label[132];
};

const int MENU_ENTRIES = 4;
const int ENTRY_X = 280;
const int SELECTED_X = 300;
const int ARROW_X = 270;
const int ARROW_TOP = 295;
const int ARROW_BOTTOM = 445;
const int ENTRY_TOP = 300;
const int ENTRY_STEP = 50;

const char* const menuLabels[MENU_ENTRIES] = {
    "Easy mode（簡単）",
    "Nomal mode（普通）",
    "Hard mode（難しい）",
    "Very Hard mode（神級）",
};

struct FixedText {
    const char* text;
    int x, y;
    int* font;
};

const FixedText fixedTexts[] = {
    {"お知らせ：色々仕様変更しました。詳しくはHPにて。", 10, 10, &fontMedium},
    {"Ver.1.8", 10, 40, &fontMedium},
    {"↑↓キーで切り替え、スペースキーでモード決定", 30, 485, &fontSmall},
    {"←→ボタンで左右に移動、Cキーでダッシュ", 30, 505, &fontSmall},
    {"↑ボタンでジャンプ、Xキーで弾丸発射", 30, 525, &fontSmall},
};

bool Pressed(int scanCode) { return GameState.keyHoldCount[scanCode] == 1; }

void CountHeldKeys(void) {
    char keys[256];
    GetAllKeyStates(keys);
    for (int code = 0; code < 256; ++code)
        GameState.keyHoldCount[code] = keys[code] ? GameState.keyHoldCount[code] + 1 : 0;
}

void DrawTitle(const MenuEntry* entries, int arrowY) {
    DrawImage(0, 0, Assets.title1Image, 0);
    for (int i = 0; i < MENU_ENTRIES; ++i) {
        SetDefaultFontSize(MENU_AND_HUD_FONT_SIZE);
        DrawFormattedText(entries[i].x, entries[i].y, MakeColor(255, 255, 255), "%s",
                          entries[i].label);
    }
    DrawImage(ARROW_X, arrowY, Assets.arrowImage, 1);
    for (const FixedText& t : fixedTexts)
        DrawTextWithFont(t.x, t.y, t.text, MakeColor(255, 255, 255), *t.font, 0, 0);
}

void StartGame(void) {
    // The HUD is laid out for this size. The menu sets it only as it draws,
    // and a menu left before its first drawing (Space already down, the
    // window closed) would leave the platform's own default.
    SetDefaultFontSize(MENU_AND_HUD_FONT_SIZE);
    LivesForDifficulty();
    ClearScreen();
    GameState.stageStartScore = 0;
    GameState.retryPenalty = 0;
    GameState.gameOverSoundLatch = 0;
    GameState.timerStarted = 0;
    GameState.score = 0;
    ResetCountdownLatches();
    GameState.scene = SCENE_PLAY;
    LoadStage();
    StopSound(Assets.titleCallSound);
    PlaySound(Assets.musicSound, PLAY_LOOP);
    // A page hidden while the title showed paused nothing of play.
    TakePauseRequest();
}

}  // namespace

void RunTitleScene(void) {
    PlaySound(Assets.titleCallSound, PLAY_LOOP);
    MenuEntry entries[MENU_ENTRIES];
    for (int i = 0; i < MENU_ENTRIES; ++i) {
        entries[i].x = i == 0 ? SELECTED_X : ENTRY_X;
        entries[i].y = ENTRY_TOP + ENTRY_STEP * i;
        snprintf(entries[i].label, sizeof entries[i].label, "%s", menuLabels[i]);
    }
    int cursor = 0;
    int arrowY = ARROW_TOP;

    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        CountHeldKeys();
        if (IsKeyDown(KEY_SPACE) == 1) break;  // before the cursor is stored
        if (SettingsKeyPressed(GameState.keyHoldCount)) {
            NoteHeldInputs();
            if (RunSettingsScreen() != 0) break;
            // The key that left the settings must not start a game.
            SwallowHeldInputs();
        }
        if (RecordsKeyPressed(GameState.keyHoldCount)) {
            NoteHeldInputs();
            int r = RunRecordsScreen(0, nullptr);
            if (r == RECORDS_CLOSED) break;
            SwallowHeldInputs();
            if (r == RECORDS_TIME_ATTACK) return;  // the screen started it
        }
        bool moved = false;
        if (Pressed(KEY_DOWN)) {
            PlaySound(Assets.selectSound, PLAY_ONCE);
            cursor = (cursor + 1) % MENU_ENTRIES;
            arrowY = arrowY >= ARROW_BOTTOM ? ARROW_TOP : arrowY + ENTRY_STEP;
            moved = true;
        }
        if (Pressed(KEY_UP)) {
            PlaySound(Assets.selectSound, PLAY_ONCE);
            cursor = (cursor + 3) % MENU_ENTRIES;
            arrowY = arrowY <= ARROW_TOP ? ARROW_BOTTOM : arrowY - ENTRY_STEP;
            moved = true;
        }
        if (moved)
            for (int i = 0; i < MENU_ENTRIES; ++i) entries[i].x = i == cursor ? SELECTED_X : ENTRY_X;
        GameState.difficulty = cursor;
        DrawTitle(entries, arrowY);
    }
    StartGame();
}
