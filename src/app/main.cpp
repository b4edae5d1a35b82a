// The real game's entry point: the SDL platform, the data folder found the
// way an installed game expects, then the game's whole life.
#include "app/game_main.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_signals.h"

int main(int argc, char** argv) {
    (void)argc;
    SdlEndOnQuitSignals();
    FindDataFolder(argv[0]);
    return GameMain();
}
