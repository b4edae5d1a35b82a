// The stage maker in the page: the stage prover's Web Worker makes and
// proves the stage (web_stage_maker.js holds it) while the game goes on
// presenting frames, between which the worker's answers arrive.
#include <emscripten.h>


#include "platform/common/platform_files.h"
#include "platform/platform.h"

namespace {

char startError[200];

EM_JS(void, JsStartMaker, (const char* seedText, char* error, int errorSize), {
    stringToUTF8(Module.stageMaker.start(UTF8ToString(seedText)), error, errorSize);
});
EM_JS(int, JsPollMaker, (char* line, int lineSize), {
    const m = Module.stageMaker;
    if (lineSize > 0) stringToUTF8(m.line(), line, lineSize);
    return m.state();
});
// Which 0: the stage file, 1: the machine's run. Its length, -1 when there
// is none, -2 when it does not fit.
EM_JS(int, JsMakerBytes, (int which, char* out, int size), {
    const text = Module.stageMaker.made(which);
    if (text === null) return -1;
    if (text.length > size) return -2;
    for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i);
    return text.length;
});
EM_JS(void, JsStopMaker, (), { Module.stageMaker.stop(); });

int Made(int which, const char* what, char* out, int size) {
    int n = JsMakerBytes(which, out, size);
    if (n == -1) SetPlatformError("the page's stage maker has no %s", what);
    if (n == -2) SetPlatformError("the page's stage maker made a %s longer than %d bytes", what, size);
    return n < 0 ? -1 : n;
}

}  // namespace

int StageMakerNeedsFrames(void) { return 1; }

int StartStageMaker(const char* seedText) {
    startError[0] = 0;
    JsStartMaker(seedText, startError, sizeof startError);
    if (!startError[0]) return 0;
    SetPlatformError("%s", startError);
    return -1;
}

int PollStageMaker(char* progress, int progressSize) { return JsPollMaker(progress, progressSize); }
int StageMakerStage(char* out, int size) { return Made(0, "stage", out, size); }
int StageMakerRun(char* out, int size) { return Made(1, "machine's run", out, size); }
void StopStageMaker(void) { JsStopMaker(); }

