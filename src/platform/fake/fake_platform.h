// Controls and records of the fake platform: a virtual 60 Hz clock, keys
// and pad scripted per presentation tick, a scripted close, and a record
// of what was drawn and played. Files are real.
#pragma once

enum FakeOp {
    FAKE_DRAW_IMAGE = 1,
    FAKE_DRAW_IMAGE_EX,
    FAKE_FILL_BOX,
    FAKE_TEXT_FONT,      // DrawTextWithFont
    FAKE_TEXT_DEFAULT,   // DrawFormattedText
    FAKE_KEPT_PICTURE,   // DrawKeptPicture: `color` holds the brightness in percent
    FAKE_IMAGE_TRANSLUCENT,  // DrawImageTranslucent: `color` holds the alpha in percent, 0..100
};

struct FakeDraw {
    int op;
    int handle;          // image or font handle
    int x, y, x2, y2;    // x2/y2 only for FillBox
    int transparent;
    int mirror;
    unsigned color;
    int fontSize;        // default font size at the time of a default-font text
    char text[96];
};

enum FakeSoundOp { FAKE_SOUND_PLAY = 1, FAKE_SOUND_STOP = 2 };

struct FakeSoundEvent {
    long long tick;
    int op;
    int handle;
    int mode;
};

// Puts the fake back to a just-started process: clock at 0, no keys, no
// handles, no close, nothing recorded.
void FakeReset(void);

// Called at every presentation with the new tick number, before the
// keys are read for it; a script sets the keys it holds there.
typedef void (*FakeTickHook)(long long tick, void* user);
void FakeSetTickHook(FakeTickHook hook, void* user);

void FakeSetKey(int scanCode, int down);
void FakeSetTouchKey(int scanCode, int down);  // a finger on the page's control of that key
void FakeReleaseAllKeys(void);
void FakeSetPadButtons(int padBits);      // bits joined into ReadPad
void FakeCloseAtTick(long long tick);     // window closes on reaching it (-1: never)
void FakeCloseNow(void);
int FakeIsClosed(void);

long long FakeTicks(void);                // presentations so far
void FakeSetTicks(long long ticks);       // moves the virtual clock (state restore)
void FakeSetClockStartMillis(int ms);     // NowMillis at tick 0

void FakeSetPromptAnswer(int yes);
void FakeSetSystemLanguage(const char* tag);  // what SystemLanguage answers ("" after FakeReset)
void FakeSetWallClock(long long seconds);     // what WallClockSeconds answers (the real clock after FakeReset)
int FakePromptCount(void);                // boxes shown
const char* FakePromptCaption(int i);
int FakeWindowedMode(void);

// The mouse as ReadMouse reports it: back-screen pixels (-1, -1 off the
// picture, as after FakeReset) and buttons (bit 0 left, bit 1 right).
void FakeSetMouse(int x, int y, int buttons);
int FakeMouseCursorShown(void);           // the last ShowMouseCursor
int FakeWholePixelsOnly(void);            // the last SetPictureScaling
void FakeRequestPause(void);              // as a hidden tab: TakePauseRequest gives 1 once
// ReportStageEnded's calls since the reset, and the i-th one's word ("" past the first 16).
int FakeStageEndCount(void);
const char* FakeStageEnd(int i);

// Drawing record. The frame being drawn is the list since the last
// ClearScreen; the presented frame is what the last FlipScreen showed.
void FakeSetRecording(int on);
// For a tool that starts the game over and over on the same media (the
// prover, and each proof child forked from it): with this on, a picture or
// sound file that loaded once is not read and decoded again while its
// device, inode, size and modification time stay the same, whatever path
// names it. A file that
// failed is read again each time, so its error reads the same. Off by
// default; FakeReset leaves it as it is; turning it off forgets.
void FakeRememberMedia(int on);
int FakeFrameDrawCount(void);
const FakeDraw* FakeFrameDraw(int i);
int FakePresentedDrawCount(void);
const FakeDraw* FakePresentedDraw(int i);
int FakeDefaultFontSize(void);

// Sound record: events are numbered from 0 for the whole run; the last
// 4096 are kept.
long long FakeSoundEventCount(void);
const FakeSoundEvent* FakeSoundEventAt(long long index);
int FakePlayCount(int handle);
int FakeIsLooping(int handle);

// The file a picture, font or sound handle came from ("" if none).
const char* FakeHandleFile(int handle);
int FakeLoadCount(void);                  // picture, strip and sound loads tried
// A picture's or strip cell's size, a font's height; a sound's voices.
int FakeHandleWidth(int handle);
int FakeHandleHeight(int handle);
int FakeSoundVoices(int handle);
// A sound's volume in percent as SetSoundVolume left it: 100 from its load.
int FakeSoundVolume(int handle);
