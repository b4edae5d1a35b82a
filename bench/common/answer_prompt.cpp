// Benchmarks that run the game's own start-up on the SDL platform cannot
// wait for a person at the start-up box. Defined in the benchmark
// executable, this takes the place of SDL's message box for the code
// linked into it and answers with the box's Enter button at once, as a
// player who presses Enter straight away would.
#include <SDL.h>

extern "C" int SDL_ShowMessageBox(const SDL_MessageBoxData* data, int* buttonid) {
    int id = -1;
    for (int i = 0; i < data->numbuttons; ++i)
        if (data->buttons[i].flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) id = data->buttons[i].buttonid;
    if (buttonid) *buttonid = id;
    return 0;
}
