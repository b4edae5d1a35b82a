// The one door between the game and the machine. Two implementations are
// picked at link time: sdl/ for the real game, fake/ for tests and tools.
// Every handle is a non-negative int and -1 means failure (OpenTextFile
// returns 0 on failure). Texts are UTF-8.
#pragma once

enum {
    PLAY_ONCE = 1,        // PlaySound: play once in the background
    PLAY_LOOP = 3,        // PlaySound: repeat until StopSound
    PAD_KEYBOARD_AND_PAD1 = 0x1001,
    COLOR_WHITE = 0xFFFFFF,
};

// Keyboard scan codes the game speaks.
enum {
    KEY_ESCAPE = 1, KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_SPACE = 57,
    KEY_Q = 16, KEY_W = 17, KEY_R = 19, KEY_O = 24, KEY_A = 30, KEY_S = 31, KEY_D = 32, KEY_M = 50,
    KEY_UP = 200, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_DOWN = 208,
    KEY_NUMPAD8 = 72, KEY_NUMPAD4 = 75, KEY_NUMPAD6 = 77, KEY_NUMPAD2 = 80,
};

// ReadPad bits.
enum {
    PAD_DOWN = 0x1, PAD_LEFT = 0x2, PAD_RIGHT = 0x4, PAD_UP = 0x8,
    PAD_BUTTON1 = 0x10, PAD_X = 0x20, PAD_C = 0x40,
};

// First thing in main, before any thread exists: SIGTERM, SIGINT and SIGHUP
// then end the game at any moment as closing its window does (a start-up
// box on screen included). One the launcher set to be ignored (nohup) stays
// ignored.
void EndOnQuitSignals(void);

// The player's language as the system gives it: the locale on the desktop
// (LC_ALL, LC_MESSAGES, then LANG: "ja_JP.UTF-8", "C"), the browser's first
// language in a page ("en-US"); "" when none is set.
const char* SystemLanguage(void);

// Settings made before StartLibrary.
void SetRunWhenInactive(int on);
void SetWindowTitle(const char* title);
void SetWindowedMode(int windowed);              // 1 window, 0 full screen
void SetScreenMode(int width, int height, int colorBits, int refreshRate);

// Start-up prompts, with the buttons' words given. AskYesNo returns 1 only
// for an explicit yes; a box that cannot be shown counts as no. Yes answers
// Return, no Escape.
int AskYesNo(const char* caption, const char* text, const char* yes, const char* no);
void ShowNotice(const char* caption, const char* text, const char* ok);

int StartLibrary(void);                          // 0, or -1
void EndLibrary(void);
void SelectBackScreen(void);

// One line naming what failed last and why ("media/gun.wav: not a WAV file").
const char* PlatformError(void);

// Where media/ and MapData/ live. Relative game paths are read from there;
// backslashes in them become '/'.
void SetDataFolder(const char* folder);
// Picks the data folder as the installed game expects: the working
// directory when it holds the game's data (media/chara01.png and
// MapData/stage1.txt; a stray media/ does not count), else beside the
// executable (or the build folder's parent), else
// <exe>/../share/tovak-action (an install, moved or not), else the data
// folder of the prefix the game was configured with. When none holds it,
// the first file that cannot be found names the folders searched.
void FindDataFolder(const char* argv0);

int CreateFontHandle(const char* face, int size, int thickness, int fontType,
                     int charSet, int edgeSize, int italic, int reuseHandle);
int SetDefaultFontSize(int size);

int NowMillis(void);                             // ms, masked to 31 bits

// Presents the back screen (which keeps its picture) and waits for the next
// 1/60 s slot. -1 once the window is closed.
int FlipScreen(void);
int PumpMessages(void);                          // -1 from the close on
int ClearScreen(void);
void WaitAnyKey(void);

int LoadImage(const char* file, int for3d);
// Cuts `total` cells of w x h, left to right, into handles[]. 0 or -1.
int LoadImageStrip(const char* file, int total, int across, int down,
                   int cellWidth, int cellHeight, int* handles, int for3d);
int LoadSound(const char* file, int voices, int sharedHandle);

int PlaySound(int handle, int mode, int fromStart = 1);
int StopSound(int handle);

int DrawImage(int x, int y, int handle, int transparent);
// 0 when nothing drawn now is kept or shown (a tool playing the game with
// its drawing unrecorded), so a loop that only draws may be skipped.
int DrawingSeen(void);
int DrawImageEx(int x, int y, double centreX, double centreY, double scale,
                double angle, int handle, int transparent, int mirror);
// The image drawn as DrawImage(x, y, handle, 1) would (its transparent
// colour left out), blended over what is there at alpha percent
// (0 draws nothing, 100 is DrawImage itself). 0, or -1 for a bad handle.
int DrawImageTranslucent(int x, int y, int handle, int alphaPercent);
// Right and bottom edges excluded.
int FillBox(int x1, int y1, int x2, int y2, unsigned color, int filled);
unsigned MakeColor(int red, int green, int blue);  // 0xRRGGBB
int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font,
                     unsigned edgeColor, int vertical);
int DrawFormattedText(int x, int y, unsigned color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

int IsKeyDown(int scanCode);
int GetAllKeyStates(char* keys256);
int ReadPad(int inputType);

int OpenTextFile(const char* path);              // 0 on failure
// Copies the next line, which only CR LF ends, without it: at most size-1
// bytes and a zero byte. -1 at the end, leaving the buffer untouched.
int ReadLine(char* buffer, int size, int handle);
int CloseFile(int handle);

// ---- Beyond the start-up question: pause, settings, the player's files ----
// None of these is needed to play: with no settings file and none of the
// keys below pressed, the game sees exactly what the calls above give.

// What the player's hands do, before the bindings: the scan codes held
// (as GetAllKeyStates fills them) and the first pad in ReadPad's form
// (directions, then 0x10 << n for button n). The menus read these.
void RawKeyStates(char* keys256);
int RawPadBits(void);
// The platform's steady clock as a count and its rate per second; NowMillis
// is this count less the time the game spent paused.
long long RawClockCount(void);
long long RawClockRate(void);

// Game inputs the player can rebind. A binding changes only which physical
// key or pad control makes each input: ReadPad, IsKeyDown and
// GetAllKeyStates answer as before, so the game's rules do not change.
enum GameInput {
    INPUT_LEFT, INPUT_RIGHT, INPUT_JUMP, INPUT_DASH, INPUT_FIRE,
    INPUT_RESTART, INPUT_RETRY, INPUT_PAUSE, INPUT_COUNT,
};
// Pad controls: 0..19 is button n; the four directions of the stick and
// d-pad follow; PAD_CONTROL_NONE leaves the input off the pad.
enum {
    PAD_CONTROL_BUTTONS = 20,
    PAD_CONTROL_UP = 20, PAD_CONTROL_DOWN, PAD_CONTROL_LEFT, PAD_CONTROL_RIGHT,
    PAD_CONTROL_COUNT,
    PAD_CONTROL_NONE = -1,
};
struct InputBindings {
    int keys[INPUT_COUNT];   // scan code, 0 for none
    int pad[INPUT_COUNT];    // pad control
};
void DefaultInputBindings(InputBindings* out);
void SetInputBindings(const InputBindings* bindings);
// Whether the pause input went down since the last call (a new press).
int PausePressed(void);
// A menu opens: what is held now may stay held through it.
void NoteHeldInputs(void);
// A menu closes: keys and buttons down now that were not held all along
// since NoteHeldInputs count as up for the game until released, so a key
// that closed the menu does not act in play, while a run held through a
// pause goes on.
void SwallowHeldInputs(void);
// The game clock stands still between these two: the first pass after the
// start gets the step an ordinary pass gets.
void StopGameClock(void);
void StartGameClock(void);
// The game's pace, 50..100 percent (other values are taken as the nearest):
// the game clock runs at this rate of the steady clock and the
// presentations are spaced to match, so each pass reads the same clock
// steps as at full speed and does the same, only later in wall time.
void SetGameSpeed(int percent);
int GameSpeed(void);

// The mouse over the picture, in back-screen pixels: returns the buttons
// held (bit 0 left, bit 1 right) and sets x, y, or -1, -1 off the picture.
int ReadMouse(int* x, int* y);
void ShowMouseCursor(int shown);
// The keys a screen takes beyond the game's inputs and the menus' own (W,
// M and A on the records screen, D on the title), named each pass it
// draws, so touch controls can offer a button for each while it shows.
// Nothing the game reads: a screen that names none has none.
const int SCREEN_KEYS_MAX = 8;
void OfferScreenKeys(const int* keys, int count);
// Keeps the picture now on the back screen; DrawKeptPicture puts it back at
// `brightness` percent (100: unchanged), for a menu drawn over play.
void KeepScreenPicture(void);
int DrawKeptPicture(int brightness);
// 0 fills the display as far as the shape allows (whole-pixel steps up,
// then a smooth step down); 1 keeps to whole-pixel scales.
void SetPictureScaling(int wholePixelsOnly);
// Ends the game as closing its window does; -1 where a program cannot end
// itself (a page in a browser tab).
int RequestQuit(void);
int CanQuit(void);                                // 1 where RequestQuit works
// 1 once after the platform paused the game on its own (a hidden tab).
int TakePauseRequest(void);
// A stage file played alone has ended: "clear" (its clear screen is over),
// "game-over" (back to the title) or "escape" (pressed in play). The page
// tells the stage editor that opened it; the desktop has no one to tell.
void ReportStageEnded(const char* why);
// 0..100 percent of full volume, for every voice of a sound handle; a play
// already sounding follows at once.
int SetSoundVolume(int handle, int percent);

// The player's own files: settings in the config folder, records and runs
// in the data folder ($XDG_CONFIG_HOME and $XDG_DATA_HOME under
// tovak-action/ on the desktop, the browser's storage in the page, folders
// a test picks on the fake platform, none at all until picked).
enum { PLAYER_CONFIG = 0, PLAYER_DATA = 1 };
void FindPlayerFolders(void);
void SetPlayerFolders(const char* configFolder, const char* dataFolder);
// Bytes read into buffer (at most size - 1, then a zero byte); 0 when the
// file does not exist; -1 when it cannot be read (PlatformError says why,
// and a file longer than the buffer is refused, not cut).
int ReadPlayerFile(int place, const char* name, char* buffer, int size);
// Writes are handed to a writer beside the game, so no pass waits for a
// disk: each replaces its file whole or not at all (a temporary file in the
// same folder, flushed, renamed over the old), in the order handed over; a
// file handed again before it was written is written once, newest bytes
// first. 0 when the write was taken (or done), -1 with the reason when it
// was refused or, where nothing runs beside the game, failed.
int WritePlayerFile(int place, const char* name, const char* data, int size);
// Moves the file aside as <name>.bad (replacing an older one). 0 or -1.
int KeepBadPlayerFile(int place, const char* name);
// Saves a copy of one of the player's files under another name. 0 or -1.
int CopyPlayerFile(int place, const char* from, const char* to);
// Writes handed between these calls are one group: done in order, and the
// first that fails drops the rest. Begin returns the group's number.
int BeginPlayerFileGroup(void);
void EndPlayerFileGroup(void);
enum { PLAYER_FILES_PENDING, PLAYER_FILES_WRITTEN, PLAYER_FILES_FAILED };
// Where a group stands; for a failed one, why says which file and why.
int PlayerFileGroupState(int group, char* why, int whySize);
// From now on the writes are made on a thread beside the game (the
// desktop game); until then, and in tests and tools, each is made at once.
void StartPlayerFileWriter(void);
// Waits at most waitMs for every write handed over: 0 when all of them
// reached the disk, else -1 with each file not written named on stderr.
int FinishPlayerFiles(int waitMs);
// The path a message names for the file ("~/.config/tovak-action/settings.ini").
const char* PlayerFilePath(int place, const char* name);

// ---- Recorded runs ----
// What the game read in one pass: a run keeps it, a replay answers from it.
struct PassReads {
    int clockReads;  // NowMillis calls
    int clock[2];    // the first two answers
    int padReads;
    int pad;         // the last ReadPad answer
    int keyReads;    // IsKeyDown and GetAllKeyStates calls
    int escape;      // Escape, as the game saw it, in the last of them
};
// A pass begins: the reads are counted afresh, and a replay moves on to
// its next pass.
void BeginPassReads(void);
void TakePassReads(PassReads* out);
// From the next BeginPassReads on, the game's reads are answered from
// these passes in turn (the player's hands are not read); null ends it.
void ReplayReads(const PassReads* passes, int count);
// A game file's bytes ("MapData\\stage1.txt"): its length, or -1 (too long
// for the buffer, or unreadable; PlatformError says why).
int ReadGameFile(const char* gamePath, char* buffer, int size);

// ---- Stages made from a seed ----
// A stage made from a seed ("2026-12-18" for a day, "12345") and proven
// clearable by the stage prover, which runs beside the game: a process of
// its own natively, a worker in the page. StartStageMaker begins it: 0, or
// -1 (PlatformError says why). PollStageMaker: 0 while it works (progress
// holds its latest line), 1 when the stage is ready, -1 when it failed
// (progress says why). Then StageMakerStage and StageMakerRun give the
// stage file and the machine's clear as a run file: their lengths, or -1.
int StartStageMaker(const char* seedText);
int PollStageMaker(char* progress, int progressSize);
int StageMakerStage(char* out, int size);
int StageMakerRun(char* out, int size);
void StopStageMaker(void);
// 1 where the maker's answers come only while the game presents frames
// (the page's worker answers between two of them), so a stage asked for
// at start is made once the window shows; 0 where the game may wait for
// it before then.
int StageMakerNeedsFrames(void);
// Seconds since 1970 (UTC): the day whose stage D plays.
long long WallClockSeconds(void);
