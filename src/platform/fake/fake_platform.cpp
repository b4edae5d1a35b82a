/*
 * Stands in for the platform with a world held in memory, so a script can drive the game without a
 * window, sound output or real time. Scripts set keys, pad, mouse and prompt answers; the game's
 * draws go into a list that FlipScreen copies to the presented one, and its sounds go into a ring
 * log. Time moves in ticks of 1/60 s, advanced by FlipScreen and WaitAnyKey through Tick, which
 * also runs the script's hook. Pictures and sounds are still checked against real files, with
 * results optionally remembered. FakeReset must run before a script starts, because an all-zero
 * world would close on its first tick.
 */
#include "platform/fake/fake_platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/stat.h>

#include "platform/common/platform_common.h"
#include "platform/input/input_layer.h"
#include "platform/platform.h"

namespace {

// Handles are given out in order and not given back before FakeReset, so this limits all images,
// sounds and fonts together.
const int MAX_HANDLES = 512;
const int MAX_DRAWS = 4096;
const int SOUND_LOG = 4096;
// 36,000 ticks, ten minutes of game time at 60 ticks a second.
const long long WAIT_KEY_LIMIT_TICKS = 60LL * 60 * 10;  // a stuck script gives up

enum HandleKind { HANDLE_FREE = 0, HANDLE_IMAGE, HANDLE_SOUND, HANDLE_FONT };

// One record serves images, sounds and fonts; a handle is its index in the table, and kind tells
// which fields count.
struct Handle {
    int kind;
    int width, height;
    int plays;
    int looping;
    int voices;
    int volume;          // percent, SetSoundVolume
    char file[128];
};

struct FakeWorld {
    long long ticks;
    // The wall clock: each tick is 1/60 s of game time, and as much longer
    // in wall time as the game speed is slower. It stepped at `speed` since
    // wallMark (in raw counts) at tick ticksMark.
    int speed;  // 0: full speed
    long long wallMark;
    long long ticksMark;
    // Negative means no closing is planned.
    long long closeAtTick;
    int closed;
    int clockStartMs;
    FakeTickHook hook;
    void* hookUser;
    char keys[256];
    char touchKeys[256];  // the part of keys a finger holds
    int padButtons;
    int promptAnswerYes;
    char systemLanguage[32];  // "" unless a test sets one: the tables do not follow the machine
    int wallClockSet;
    long long wallClock;
    // Counts every prompt, while only the first four captions are kept.
    int promptCount;
    char promptCaptions[4][64];
    int windowed;
    // Both coordinates are -1 while the mouse is off the picture.
    int mouseX, mouseY, mouseButtons;
    int cursorShown;
    int wholePixelsOnly;
    int pauseRequested;
    int stageEnds;
    char stageEnded[16][16];  // the first reports, in order
    int pictureKept;  // KeepScreenPicture was called since the reset
    int recording;
    int defaultFontSize;
    int handleCount;
    int loadCount;
    Handle handles[MAX_HANDLES];
    // Draws gathered since the last ClearScreen; the presented list below is the copy made by the
    // last recorded flip.
    int frameCount;
    FakeDraw frame[MAX_DRAWS];
    int presentedCount;
    FakeDraw presented[MAX_DRAWS];
    // The total since the reset, not the number still held in the log.
    long long soundEvents;
    FakeSoundEvent soundLog[SOUND_LOG];
};

FakeWorld fake;

// Draws beyond the list's 4096 places are dropped without an error.
void Record(const FakeDraw& d) {
    if (!fake.recording || fake.frameCount >= MAX_DRAWS) return;
    fake.frame[fake.frameCount++] = d;
}

void RecordSound(int op, int handle, int mode) {
    // The log is a ring: event 4096 lands in slot 0 and replaces the oldest. Sounds are logged
    // even with recording off.
    FakeSoundEvent& e = fake.soundLog[fake.soundEvents % SOUND_LOG];
    e.tick = fake.ticks;
    e.op = op;
    e.handle = handle;
    e.mode = mode;
    ++fake.soundEvents;
}

int NewHandle(int kind, const char* file) {
    if (fake.handleCount >= MAX_HANDLES) {
        SetPlatformError("%s: too many handles", file);
        return -1;
    }
    Handle& h = fake.handles[fake.handleCount];
    memset(&h, 0, sizeof h);
    h.kind = kind;
    snprintf(h.file, sizeof h.file, "%s", file);
    return fake.handleCount++;
}

bool IsKind(int handle, int kind) {
    return handle >= 0 && handle < fake.handleCount && fake.handles[handle].kind == kind;
}

// Raw counts per second: a whole number of them in a tick at every speed
// (50..100 % in tens), and whole milliseconds, so the game clock the
// input layer scales from it lands on the same millisecond at any speed.
const long long RAW_RATE = 7560000;
// 126,000 counts. At 100 % a tick adds just that, at 70 % it adds 180,000 and at 50 % 252,000, all
// without a remainder.
const long long RAW_PER_TICK = RAW_RATE / 60;

long long WallCount() {
    int speed = fake.speed ? fake.speed : 100;
    return fake.wallMark + (fake.ticks - fake.ticksMark) * (RAW_PER_TICK * 100 / speed);
}

void Tick() {
    if (GameSpeed() != (fake.speed ? fake.speed : 100)) {
        // The time so far is settled at the old speed before the new one is stored; otherwise
        // earlier ticks would be recounted and the clock would jump. After 10 ticks at 100 % the
        // mark is 1,260,000, and at 50 % each further tick adds 252,000.
        fake.wallMark = WallCount();
        fake.ticksMark = fake.ticks;
        fake.speed = GameSpeed();
    }
    ++fake.ticks;
    if (fake.closeAtTick >= 0 && fake.ticks >= fake.closeAtTick) fake.closed = 1;
    // The hook comes last, so it sees the new tick number, and keys it sets are there when the
    // game next reads them. If it closes the world, the FlipScreen that ran the tick already
    // returns -1.
    if (fake.hook) fake.hook(fake.ticks, fake.hookUser);
}

}  // namespace

void FakeReset(void) {
    // Zeroing drops every handle, draw and log entry at once; the lines after it set the values
    // whose start is not zero. The remembered media lie outside this struct and survive.
    memset(&fake, 0, sizeof fake);
    // Left at 0, this would close the world on the first tick.
    fake.closeAtTick = -1;
    fake.promptAnswerYes = 1;
    fake.recording = 1;
    fake.defaultFontSize = 16;
    fake.windowed = 1;
    fake.mouseX = fake.mouseY = -1;
    CloseAllTextFiles();
    SetPlayerFolders(nullptr, nullptr);
    ResetInputLayer();
}

void FakeSetTickHook(FakeTickHook hook, void* user) {
    fake.hook = hook;
    fake.hookUser = user;
}
void FakeSetKey(int scanCode, int down) {
    if (scanCode >= 0 && scanCode < 256) fake.keys[scanCode] = down ? 1 : 0;
}
// Marks the key in both tables, so the game sees it pressed and can also tell that a finger holds
// it. FakeSetKey leaves the finger's mark alone.
void FakeSetTouchKey(int scanCode, int down) {
    if (scanCode < 0 || scanCode >= 256) return;
    fake.keys[scanCode] = down ? 1 : 0;
    fake.touchKeys[scanCode] = down ? 1 : 0;
}
void FakeReleaseAllKeys(void) {
    memset(fake.keys, 0, sizeof fake.keys);
    memset(fake.touchKeys, 0, sizeof fake.touchKeys);
    fake.padButtons = 0;
}
void FakeSetPadButtons(int padBits) { fake.padButtons = padBits; }
void FakeCloseAtTick(long long tick) { fake.closeAtTick = tick; }
void FakeCloseNow(void) { fake.closed = 1; }
int FakeIsClosed(void) { return fake.closed; }
long long FakeTicks(void) { return fake.ticks; }
// Jumps the count without running the hook or the closing check; the wall clock, worked out from
// the ticks, jumps with it.
void FakeSetTicks(long long ticks) { fake.ticks = ticks; }
void FakeSetClockStartMillis(int ms) { fake.clockStartMs = ms; }
void FakeSetPromptAnswer(int yes) { fake.promptAnswerYes = yes; }
void FakeSetSystemLanguage(const char* tag) {
    snprintf(fake.systemLanguage, sizeof fake.systemLanguage, "%s", tag ? tag : "");
}
const char* SystemLanguage(void) { return fake.systemLanguage; }

// The tests choose the day; until one does, it is today's.
void FakeSetWallClock(long long seconds) { fake.wallClockSet = 1, fake.wallClock = seconds; }
long long WallClockSeconds(void) { return fake.wallClockSet ? fake.wallClock : static_cast<long long>(time(nullptr)); }
int FakePromptCount(void) { return fake.promptCount; }
const char* FakePromptCaption(int i) {
    return i >= 0 && i < fake.promptCount && i < 4 ? fake.promptCaptions[i] : "";
}
int FakeWindowedMode(void) { return fake.windowed; }
void FakeSetMouse(int x, int y, int buttons) {
    // One coordinate off the 800 by 600 picture puts both off: (800, 10) becomes (-1, -1).
    bool on = x >= 0 && y >= 0 && x < 800 && y < 600;
    fake.mouseX = on ? x : -1;
    fake.mouseY = on ? y : -1;
    // Only the two lowest button bits are kept.
    fake.mouseButtons = buttons & 3;
}
int FakeMouseCursorShown(void) { return fake.cursorShown; }
int FakeWholePixelsOnly(void) { return fake.wholePixelsOnly; }
void FakeRequestPause(void) { fake.pauseRequested = 1; }
void FakeSetRecording(int on) { fake.recording = on; }
int FakeFrameDrawCount(void) { return fake.frameCount; }
const FakeDraw* FakeFrameDraw(int i) { return &fake.frame[i]; }
int FakePresentedDrawCount(void) { return fake.presentedCount; }
const FakeDraw* FakePresentedDraw(int i) { return &fake.presented[i]; }
int FakeDefaultFontSize(void) { return fake.defaultFontSize; }
long long FakeSoundEventCount(void) { return fake.soundEvents; }
const FakeSoundEvent* FakeSoundEventAt(long long index) {
    // Events that the ring has overwritten give null: after 5000 events, indices 0 to 903 are gone
    // and 904 is the oldest left.
    if (index < 0 || index >= fake.soundEvents || index < fake.soundEvents - SOUND_LOG) return nullptr;
    return &fake.soundLog[index % SOUND_LOG];
}
int FakePlayCount(int handle) { return IsKind(handle, HANDLE_SOUND) ? fake.handles[handle].plays : 0; }
int FakeIsLooping(int handle) { return IsKind(handle, HANDLE_SOUND) ? fake.handles[handle].looping : 0; }
const char* FakeHandleFile(int handle) {
    return handle >= 0 && handle < fake.handleCount ? fake.handles[handle].file : "";
}
int FakeLoadCount(void) { return fake.loadCount; }
int FakeHandleWidth(int handle) {
    return handle >= 0 && handle < fake.handleCount ? fake.handles[handle].width : 0;
}
int FakeHandleHeight(int handle) {
    return handle >= 0 && handle < fake.handleCount ? fake.handles[handle].height : 0;
}
int FakeSoundVoices(int handle) { return IsKind(handle, HANDLE_SOUND) ? fake.handles[handle].voices : 0; }
int FakeSoundVolume(int handle) { return IsKind(handle, HANDLE_SOUND) ? fake.handles[handle].volume : -1; }

// ---- platform.h ----

void SetRunWhenInactive(int) {}
void EndOnQuitSignals(void) {}  // scripted runs end by their script
void SetWindowTitle(const char*) {}
void SetWindowedMode(int windowed) { fake.windowed = windowed; }
void SetScreenMode(int, int, int, int) {}

// Questions and notices share this count, so a script sees them in the order they were shown.
static void RecordPrompt(const char* caption) {
    if (fake.promptCount < 4)
        snprintf(fake.promptCaptions[fake.promptCount], sizeof fake.promptCaptions[0], "%s", caption);
    ++fake.promptCount;
}

int AskYesNo(const char* caption, const char*, const char*, const char*) {
    RecordPrompt(caption);
    return fake.promptAnswerYes ? 1 : 0;
}
void ShowNotice(const char* caption, const char*, const char*) { RecordPrompt(caption); }

int StartLibrary(void) { return 0; }
void EndLibrary(void) { CloseAllTextFiles(); }
void SelectBackScreen(void) {}

int CreateFontHandle(const char* face, int size, int, int, int, int, int, int) {
    int h = NewHandle(HANDLE_FONT, face);
    // For a font the height field holds the size asked for, which FakeHandleHeight then returns.
    if (h >= 0) fake.handles[h].height = size;
    return h;
}
int SetDefaultFontSize(int size) {
    fake.defaultFontSize = size;
    return 0;
}

// At full speed NowMillis is clockStartMs + ticks * 1000 / 60, rounded down.
long long RawClockCount(void) { return fake.clockStartMs * (RAW_RATE / 1000) + WallCount(); }
long long RawClockRate(void) { return RAW_RATE; }

// A closed world stands still: no copy, no tick, no hook. The frame list is not emptied here;
// ClearScreen does that, so without it draws carry over into the next flip.
int FlipScreen(void) {
    if (fake.closed) return -1;
    if (fake.recording) {
        // Copied before Tick so that the hook can inspect the frame just shown.
        memcpy(fake.presented, fake.frame, sizeof(FakeDraw) * fake.frameCount);
        fake.presentedCount = fake.frameCount;
    }
    Tick();
    return fake.closed ? -1 : 0;
}
int PumpMessages(void) { return fake.closed ? -1 : 0; }

int ReadMouse(int* x, int* y) {
    if (x) *x = fake.mouseX;
    if (y) *y = fake.mouseY;
    return fake.mouseButtons;
}
void ShowMouseCursor(int shown) { fake.cursorShown = shown ? 1 : 0; }
void SetPictureScaling(int wholePixelsOnly) { fake.wholePixelsOnly = wholePixelsOnly ? 1 : 0; }

// Only that a picture was kept: what it showed is the presented draw list.
void KeepScreenPicture(void) { fake.pictureKept = 1; }
int DrawKeptPicture(int brightness) {
    // Fails until KeepScreenPicture has been called since the reset.
    if (!fake.pictureKept) return -1;
    FakeDraw d = {};
    d.op = FAKE_KEPT_PICTURE;
    // Brightness travels in the colour field, having none of its own in the record.
    d.color = static_cast<unsigned>(brightness);
    Record(d);
    return 0;
}

int RequestQuit(void) {
    FakeCloseNow();
    return 0;
}
void ReportStageEnded(const char* why) {
    // The first 16 reasons are kept, but the count goes on beyond them.
    if (fake.stageEnds < 16) snprintf(fake.stageEnded[fake.stageEnds], sizeof fake.stageEnded[0], "%s", why);
    ++fake.stageEnds;
}
int FakeStageEndCount(void) { return fake.stageEnds; }
const char* FakeStageEnd(int i) { return i >= 0 && i < fake.stageEnds && i < 16 ? fake.stageEnded[i] : ""; }

int TakePauseRequest(void) {
    // Reading the request clears it, so one request pauses once.
    int asked = fake.pauseRequested;
    fake.pauseRequested = 0;
    return asked;
}
int ClearScreen(void) {
    fake.frameCount = 0;
    return 0;
}

// First waits for everything held to be let go, then for a new press, so a key still down from
// before does not count. Within the loops keys change only through the tick hook; both waits share
// one limit, and closing the world ends them too.
void WaitAnyKey(void) {
    auto anyDown = [] {
        if (fake.padButtons) return true;
        for (char k : fake.keys)
            if (k) return true;
        return false;
    };
    long long limit = fake.ticks + WAIT_KEY_LIMIT_TICKS;
    while (!fake.closed && anyDown() && fake.ticks < limit) Tick();
    while (!fake.closed && !anyDown() && fake.ticks < limit) Tick();
}

// ---- Media remembered across starts (FakeRememberMedia) ----

namespace {

// A file is known by what it is, not by the path that names it: stagecheck
// reaches the same media through a folder of links for each stage.
struct KnownMedia {
    long long device, inode, size, modifiedNs;
    // Part of the match in Remembered, so a file known as a picture is not taken for a checked
    // sound.
    int sound;           // 1: a sound that passed its check; 0: a picture
    int width, height;   // a picture's
};

// The game loads some fifty files; a tool that loads more reads the rest each time.
const int KNOWN_MEDIA = 128;

// Kept apart from FakeWorld so that FakeReset does not empty it between runs.
struct MediaMemory {
    int on;
    int count;
    KnownMedia files[KNOWN_MEDIA];
};

MediaMemory media;

bool IdentifyFile(const char* file, int sound, KnownMedia* out) {
    char path[1200];
    ResolveGamePath(file, path, sizeof path);
    struct stat st;
    // stat follows links, so two links to one file give the same identity. A missing file or a
    // folder gives none and is not remembered.
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out->device = static_cast<long long>(st.st_dev);
    out->inode = static_cast<long long>(st.st_ino);
    out->size = static_cast<long long>(st.st_size);
    // Seconds and nanoseconds joined in one number: 5 s and 7 ns become 5,000,000,007.
    out->modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out->sound = sound;
    return true;
}

const KnownMedia* Remembered(const KnownMedia& id) {
    for (int i = 0; i < media.count; ++i) {
        const KnownMedia& k = media.files[i];
        // All the fields must agree, so a file replaced or changed in size or time is checked
        // afresh.
        if (k.sound == id.sound && k.device == id.device && k.inode == id.inode && k.size == id.size &&
            k.modifiedNs == id.modifiedNs)
            return &k;
    }
    return nullptr;
}

void Remember(const KnownMedia& id) {
    // When the table is full, new files are left out and decoded or checked again at each load.
    if (media.count < KNOWN_MEDIA) media.files[media.count++] = id;
}

// A picture's size, decoding it unless it is remembered; false when it
// does not decode.
bool PictureSize(const char* file, int* width, int* height) {
    KnownMedia id;
    // With the memory off, the file is not even looked up; when it cannot be identified, the
    // decode below still runs and decides the result.
    const bool identified = media.on && IdentifyFile(file, 0, &id);
    if (identified) {
        if (const KnownMedia* k = Remembered(id)) {
            *width = k->width;
            *height = k->height;
            return true;
        }
    }
    SDL_Surface* s = DecodePicture(file);
    // Failures are not remembered, so a bad file is decoded again and fails anew each time.
    if (!s) return false;
    *width = s->w;
    *height = s->h;
    // Only the size is needed, so the decoded pixels are freed at once.
    SDL_FreeSurface(s);
    if (identified) {
        id.width = *width;
        id.height = *height;
        Remember(id);
    }
    return true;
}

bool SoundChecks(const char* file) {
    KnownMedia id;
    const bool identified = media.on && IdentifyFile(file, 1, &id);
    // Being in the table is itself the answer, since only sounds that passed are put there.
    if (identified && Remembered(id)) return true;
    if (!CheckSoundFile(file)) return false;
    if (identified) Remember(id);
    return true;
}

}  // namespace

void FakeRememberMedia(int on) {
    // Turning the memory off also forgets what it held; turning it on again while it is on keeps
    // the entries.
    if (!on) media.count = 0;
    media.on = on;
}

int LoadImage(const char* file, int) {
    // Counts attempts, including those that fail or are answered from memory.
    ++fake.loadCount;
    int width = 0, height = 0;
    if (!PictureSize(file, &width, &height)) return -1;
    int h = NewHandle(HANDLE_IMAGE, file);
    if (h >= 0) {
        fake.handles[h].width = width;
        fake.handles[h].height = height;
    }
    return h;
}

int LoadImageStrip(const char* file, int total, int, int, int cellWidth, int cellHeight,
                   int* handles, int) {
    // A strip counts as one load however many cells it has.
    ++fake.loadCount;
    int w = 0, height = 0;
    if (!PictureSize(file, &w, &height)) return -1;
    if (!StripWideEnough(w, cellWidth)) {
        char path[1200];
        ResolveGamePath(file, path, sizeof path);
        SetPlatformError("%s: picture is %d px wide, too narrow for a strip of %d px cells", path, w,
                         cellWidth);
        return -1;
    }
    // Every cell gets its own handle with the cell's size, not the picture's; where it lies in the
    // strip is not kept.
    for (int i = 0; i < total; ++i) {
        handles[i] = NewHandle(HANDLE_IMAGE, file);
        if (handles[i] < 0) return -1;
        fake.handles[handles[i]].width = cellWidth;
        fake.handles[handles[i]].height = cellHeight;
    }
    return 0;
}

int LoadSound(const char* file, int voices, int) {
    ++fake.loadCount;
    if (!SoundChecks(file)) return -1;
    int h = NewHandle(HANDLE_SOUND, file);
    if (h >= 0) {
        fake.handles[h].voices = voices;
        // Full volume until SetSoundVolume changes it.
        fake.handles[h].volume = 100;
    }
    return h;
}

int PlaySound(int handle, int mode, int) {
    if (!IsKind(handle, HANDLE_SOUND)) return -1;
    ++fake.handles[handle].plays;
    // The latest play decides: a plain play after a looping one clears the flag, though the plays
    // count goes on rising.
    fake.handles[handle].looping = mode == PLAY_LOOP;
    RecordSound(FAKE_SOUND_PLAY, handle, mode);
    return 0;
}

int StopSound(int handle) {
    if (!IsKind(handle, HANDLE_SOUND)) return -1;
    fake.handles[handle].looping = 0;
    RecordSound(FAKE_SOUND_STOP, handle, 0);
    return 0;
}

int SetSoundVolume(int handle, int percent) {
    if (!IsKind(handle, HANDLE_SOUND)) return -1;
    // Held within 0 to 100, so 130 is stored as 100 and -5 as 0.
    fake.handles[handle].volume = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    return 0;
}

static int RecordImage(int op, int x, int y, int handle, int transparent, int mirror) {
    // The prover draws hundreds of tiles a pass with recording off: skip
    // building a record nobody keeps.
    if (!fake.recording) return IsKind(handle, HANDLE_IMAGE) ? 0 : -1;
    FakeDraw d = {};
    d.op = op;
    d.handle = handle;
    d.x = x;
    d.y = y;
    d.transparent = transparent;
    d.mirror = mirror;
    // A draw with a bad handle is still recorded, while the caller gets -1.
    Record(d);
    return IsKind(handle, HANDLE_IMAGE) ? 0 : -1;
}

int DrawingSeen(void) { return fake.recording; }

int DrawImage(int x, int y, int handle, int transparent) {
    return RecordImage(FAKE_DRAW_IMAGE, x, y, handle, transparent, 0);
}

int DrawImageEx(int x, int y, double, double, double, double, int handle, int transparent,
                int mirror) {
    // The four scaling and placing numbers are not recorded; the separate op is what tells this
    // draw from a plain DrawImage.
    return RecordImage(FAKE_DRAW_IMAGE_EX, x, y, handle, transparent, mirror);
}

// Drawn as a transparent DrawImage is; the alpha kept as it is drawn.
int DrawImageTranslucent(int x, int y, int handle, int alphaPercent) {
    FakeDraw d = {};
    d.op = FAKE_IMAGE_TRANSLUCENT;
    d.handle = handle;
    d.x = x;
    d.y = y;
    d.transparent = 1;
    // The percentage goes into the colour field, held within 0 to 100.
    d.color = static_cast<unsigned>(alphaPercent < 0 ? 0 : (alphaPercent > 100 ? 100 : alphaPercent));
    Record(d);
    return IsKind(handle, HANDLE_IMAGE) ? 0 : -1;
}

int FillBox(int x1, int y1, int x2, int y2, unsigned color, int) {
    FakeDraw d = {};
    d.op = FAKE_FILL_BOX;
    d.x = x1;
    d.y = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.color = color;
    Record(d);
    return 0;
}

int DrawTextWithFont(int x, int y, const char* text, unsigned color, int font, unsigned, int) {
    if (!fake.recording) return 0;  // the prover's HUD, every pass
    FakeDraw d = {};
    d.op = FAKE_TEXT_FONT;
    d.handle = font;
    d.x = x;
    d.y = y;
    d.color = color;
    // Longer text is cut to fit the record, with its terminating zero.
    snprintf(d.text, sizeof d.text, "%s", text);
    Record(d);
    return 0;
}

int DrawFormattedText(int x, int y, unsigned color, const char* format, ...) {
    if (!fake.recording) return 0;
    FakeDraw d = {};
    d.op = FAKE_TEXT_DEFAULT;
    d.x = x;
    d.y = y;
    d.color = color;
    // Stored with each draw, so a later SetDefaultFontSize does not alter what was already
    // recorded.
    d.fontSize = fake.defaultFontSize;
    va_list args;
    va_start(args, format);
    vsnprintf(d.text, sizeof d.text, format, args);
    va_end(args);
    Record(d);
    return 0;
}

// The caller's buffer must have room for all 256 bytes, one per scan code; each is 0 or 1 and no
// terminator is added.
void RawKeyStates(char* keys256) { memcpy(keys256, fake.keys, 256); }

void RawTouchKeys(char* keys256) { memcpy(keys256, fake.touchKeys, 256); }

int RawPadBits(void) { return fake.padButtons; }

int CanQuit(void) { return 1; }
