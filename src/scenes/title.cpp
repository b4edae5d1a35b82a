#include <cstdio>

#include "core/assets.h"
#include "core/fonts.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "platform/platform.h"
#include "profile/key_names.h"
#include "modes/seed_stage.h"
#include "profile/settings.h"
#include "scenes/scenes.h"
#include "world/stage_gen.h"
#include "world/stage_map.h"

namespace {

struct MenuEntry {
    int x;
    int y;
};

const int MENU_ENTRIES = 4;
const int ENTRY_X = 280;
const int SELECTED_X = 300;
const int ARROW_X = 270;
const int ARROW_TOP = 295;
const int ARROW_BOTTOM = 445;
const int ENTRY_TOP = 300;
const int ENTRY_STEP = 50;
// Where the English subtitle's band covers the art's Japanese one (the
// band is made with the art: tools/assetgen/screens.cpp).
const int SUBTITLE_BAND_X = 204;
const int SUBTITLE_BAND_Y = 198;

// What the title takes besides the arrows, for touch controls to offer:
// start, the settings, the records and the stage of the day.
const int kTitleKeys[] = {KEY_SPACE, KEY_O, KEY_R, KEY_D};

const TextName menuLabels[MENU_ENTRIES] = {TEXT_MENU_EASY, TEXT_MENU_NORMAL, TEXT_MENU_HARD, TEXT_MENU_VERY_HARD};

struct FixedText {
    TextName text;
    int x, y;
    int* font;
};

const FixedText fixedTexts[] = {
    {TEXT_TITLE_NEWS, 10, 10, &fontMedium},
    {TEXT_TITLE_VERSION, 10, 40, &fontMedium},
    {TEXT_HELP_MENU, 30, 485, &fontSmall},
    {TEXT_HELP_MOVE, 30, 505, &fontSmall},
    {TEXT_HELP_JUMP, 30, 525, &fontSmall},
};

const char* BoundKeyName(int input) {
    const char* name = KeyShownName(Settings.bindings.keys[input]);
    return name ? name : Text(TEXT_NONE);
}

// The help lines name the keys bound now; with the first bindings they
// are the lines as they always read.
const char* HelpLine(TextName line, char* out, int size) {
    InputBindings first;
    DefaultInputBindings(&first);
    const int* keys = Settings.bindings.keys;
    bool moved = keys[INPUT_LEFT] != first.keys[INPUT_LEFT] || keys[INPUT_RIGHT] != first.keys[INPUT_RIGHT] ||
                 keys[INPUT_DASH] != first.keys[INPUT_DASH];
    bool jumped = keys[INPUT_JUMP] != first.keys[INPUT_JUMP] || keys[INPUT_FIRE] != first.keys[INPUT_FIRE];
    if (line == TEXT_HELP_MOVE && moved)
        snprintf(out, size, Text(TEXT_HELP_MOVE_BOUND), BoundKeyName(INPUT_LEFT), BoundKeyName(INPUT_RIGHT),
                 BoundKeyName(INPUT_DASH));
    else if (line == TEXT_HELP_JUMP && jumped)
        snprintf(out, size, Text(TEXT_HELP_JUMP_BOUND), BoundKeyName(INPUT_JUMP), BoundKeyName(INPUT_FIRE));
    else
        return Text(line);
    return out;
}

bool Pressed(int scanCode) { return GameState.keyHoldCount[scanCode] == 1; }

void CountHeldKeys(void) {
    char keys[256];
    GetAllKeyStates(keys);
    for (int code = 0; code < 256; ++code)
        GameState.keyHoldCount[code] = keys[code] ? GameState.keyHoldCount[code] + 1 : 0;
}

void DrawTitle(const MenuEntry* entries, int arrowY) {
    DrawImage(0, 0, Assets.title1Image, 0);
    if (CurrentLanguage() == LANGUAGE_EN) DrawImage(SUBTITLE_BAND_X, SUBTITLE_BAND_Y, Assets.titleSubtitleEnImage, 0);
    for (int i = 0; i < MENU_ENTRIES; ++i) {
        SetDefaultFontSize(MENU_AND_HUD_FONT_SIZE);
        DrawFormattedText(entries[i].x, entries[i].y, MakeColor(255, 255, 255), "%s",
                          Text(menuLabels[i]));
    }
    DrawImage(ARROW_X, arrowY, Assets.arrowImage, 1);
    char line[160];
    for (const FixedText& t : fixedTexts)
        DrawTextWithFont(t.x, t.y, HelpLine(t.text, line, sizeof line), MakeColor(255, 255, 255), *t.font, 0, 0);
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
    }
    int cursor = 0;
    int arrowY = ARROW_TOP;
    int seedPadLatch = 1;  // a Y held as the title comes is no press

    while (FlipScreen() == 0 && PumpMessages() == 0 && ClearScreen() == 0) {
        CountHeldKeys();
        if (IsKeyDown(KEY_SPACE) == 1) {  // before the cursor is stored
            // A stage made from the title was for its own game: Space plays the ten.
            if (SeedStageFromTitle()) EndSeedStage();
            break;
        }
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
        if (SeedStageKeyPressed(GameState.keyHoldCount, RawPadBits(), &seedPadLatch)) {
            NoteHeldInputs();
            int y, m, d;
            DateOfTime(WallClockSeconds(), &y, &m, &d);
            int r = RunSeedStageScreen(DaySeed(y, m, d), 1, 0);
            if (r < 0) break;
            SwallowHeldInputs();
            if (r == 1) break;  // today's stage, with the difficulty chosen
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
        OfferScreenKeys(kTitleKeys, sizeof kTitleKeys / sizeof kTitleKeys[0]);
        DrawTitle(entries, arrowY);
    }
    StartGame();
}
