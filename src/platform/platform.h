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
    KEY_Q = 16, KEY_W = 17, KEY_A = 30, KEY_S = 31, KEY_D = 32,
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

// Settings made before StartLibrary.
void SetRunWhenInactive(int on);
void SetWindowTitle(const char* title);
void SetWindowedMode(int windowed);              // 1 window, 0 full screen
void SetScreenMode(int width, int height, int colorBits, int refreshRate);

// Start-up prompts. AskYesNo returns 1 only for an explicit yes; a box that
// cannot be shown counts as no.
int AskYesNo(const char* caption, const char* text);
void ShowNotice(const char* caption, const char* text);

int StartLibrary(void);                          // 0, or -1
void EndLibrary(void);
void SelectBackScreen(void);

// One line naming what failed last and why ("media/gun.wav: not a WAV file").
const char* PlatformError(void);

// Where media/ and MapData/ live. Relative game paths are read from there;
// backslashes in them become '/'.
void SetDataFolder(const char* folder);
// Picks the data folder as the installed game expects: the working
// directory when it holds media/, else beside the executable (or the build
// folder's parent), else <exe>/../share/tovak-action (an install, moved or
// not), else the data folder of the prefix the game was configured with.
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
int DrawImageEx(int x, int y, double centreX, double centreY, double scale,
                double angle, int handle, int transparent, int mirror);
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
