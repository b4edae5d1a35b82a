// The map's tiles come from a cache of columns: scrolled, changed,
// overdrawn and cut at the map's end, the picture must be the one drawing
// each tile gives.
#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"
#include "sdl_test_support.h"

namespace {

const int TILE = 50;
const int KINDS = 4;
const int MAP_COLUMNS = 48;
const int ROWS = 12;
const int WINDOW = 17;

// Every pixel of every tile picture is its own colour, so a pixel on the
// screen tells which tile, and which pixel of it, was drawn there.
unsigned TilePixel(int kind, int x, int y) {
    return 0xFF000000u | unsigned(0x30 + kind * 40) << 16 | unsigned(x * 5) << 8 | unsigned(y * 5);
}

struct Fixture {
    int tiles[KINDS];
    int sprite;  // partly see-through, drawn over the tiles
    char map[ROWS][MAP_COLUMNS];  // '0'..'3' a tile kind, anything else nothing
};

void LoadFixture(const std::string& folder, Fixture* f) {
    for (int k = 0; k < KINDS; ++k) {
        std::vector<unsigned> px(TILE * TILE);
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x) px[y * TILE + x] = TilePixel(k, x, y);
        std::string name = "tile" + std::to_string(k) + ".png";
        WritePng(folder + "/" + name, TILE, TILE, px.data());
        f->tiles[k] = LoadImage(name.c_str(), 0);
        ASSERT_GE(f->tiles[k], 0) << PlatformError();
    }
    std::vector<unsigned> px(TILE * TILE, 0);
    for (int y = 10; y < 40; ++y)
        for (int x = 5; x < 45; ++x) px[y * TILE + x] = (x + y) % 3 ? 0xFFEEDD11u : 0x80FF00FFu;
    WritePng(folder + "/sprite.png", TILE, TILE, px.data());
    f->sprite = LoadImage("sprite.png", 0);
    ASSERT_GE(f->sprite, 0) << PlatformError();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < MAP_COLUMNS; ++c) f->map[r][c] = "0123x0"[(r * 7 + c * 3 + r * c) % 6];
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One frame as the game draws it: a clear, then one pass per tile kind
// over the 17 visible columns.
void DrawFrame(const Fixture& f, int camera, int mapLength) {
    ClearScreen();
    int first = camera / TILE;  // toward zero, as the game's window does
    int x0 = -(camera % TILE);
    for (int kind = 0; kind < KINDS; ++kind)
        for (int r = 0; r < ROWS; ++r)
            for (int i = 0; i < WINDOW; ++i) {
                int c = first + i;
                if (c >= mapLength) break;
                if (c >= 0 && f.map[r][c] == '0' + kind) DrawImage(x0 + TILE * i, TILE * r, f.tiles[kind], 1);
            }
}

// What the tiles alone must show at (x, y).
unsigned ExpectedTile(const Fixture& f, int camera, int mapLength, int x, int y) {
    int first = camera / TILE;
    int x0 = -(camera % TILE);
    int i = FloorDiv(x - x0, TILE);
    int c = first + i;
    char cell = c >= 0 && c < mapLength ? f.map[y / TILE][c] : 'x';
    if (cell < '0' || cell >= '0' + KINDS) return 0;
    return TilePixel(cell - '0', x - x0 - TILE * i, y % TILE) & 0xFFFFFF;
}

struct Step {
    int camera;
    int mapLength;
    int changeRow, changeColumn;  // a cell turned to '0' before the frame (-1: none)
    // 1: sprites (one translucent), tiles off the grid and drawn late, a box, a text; 2: also a scaled
    // sprite and, first, a translucent tile on the grid
    int extras;
};

// Standing still, the grid stays on the back screen and only what was
// drawn over it is put back: steps at one camera take turns with extras.
const Step STEPS[] = {
    {0, MAP_COLUMNS, -1, -1, 0},  {7, MAP_COLUMNS, -1, -1, 0},   {7, MAP_COLUMNS, -1, -1, 1},
    {7, MAP_COLUMNS, -1, -1, 0},  {7, MAP_COLUMNS, -1, -1, 2},   {7, MAP_COLUMNS, -1, -1, 1},
    {7, MAP_COLUMNS, -1, -1, 0},  {7, MAP_COLUMNS, 8, 10, 1},    {7, MAP_COLUMNS, -1, -1, 0},
    {49, MAP_COLUMNS, 3, 2, 0},   {50, MAP_COLUMNS, -1, -1, 0},  {51, MAP_COLUMNS, 5, 17, 1},
    {99, MAP_COLUMNS, -1, -1, 0}, {130, MAP_COLUMNS, -1, -1, 0}, {175, MAP_COLUMNS, 0, 4, 0},
    {160, MAP_COLUMNS, -1, -1, 2}, {-30, MAP_COLUMNS, -1, -1, 0}, {-60, MAP_COLUMNS, -1, -1, 0},
    {0, 10, -1, -1, 0},           {330, 20, -1, -1, 0},          {331, 20, 7, 19, 1},
    {331, 20, -1, -1, 0},         {0, MAP_COLUMNS, -1, -1, 0},
};

void DrawExtras(const Fixture& f, int camera, int level) {
    // First after the tiles, an opaque tile on the grid drawn translucent is still no tile.
    if (level == 2) DrawImageTranslucent(-(camera % TILE) + TILE * 4, 350, f.tiles[0], 40);
    DrawImage(-(camera % TILE) + TILE * 5 + 20, 150, f.tiles[3], 1);  // on a row, off the columns
    DrawImage(123, 77, f.sprite, 1);
    DrawImage(13, 27, f.tiles[1], 1);                              // opaque, but off the grid
    DrawImage(-(camera % TILE) + TILE * 3, 100, f.tiles[2], 1);    // on the grid, after a sprite
    FillBox(400, 300, 420, 310, 0x123456, 1);
    DrawImageTranslucent(217, 240, f.sprite, 50);                    // blended over the tiles
    if (level == 2) DrawImageEx(300, 400, 0.0, 0.0, 2.0, 0.0, f.sprite, 1, 1);  // scaled: the layer is not told where
    DrawFormattedText(30, 450, 0xFFFFFF, "%d", camera);
}

// Runs every step and keeps each frame's picture.
std::vector<std::vector<unsigned>> RunSteps(Fixture f, std::vector<unsigned>* screen,
                                            void (*read)(std::vector<unsigned>*)) {
    std::vector<std::vector<unsigned>> frames;
    int n = 0;
    for (const Step& s : STEPS) {
        if (s.changeRow >= 0) f.map[s.changeRow][s.changeColumn] = '0';
        DrawFrame(f, s.camera, s.mapLength);
        if (s.extras) DrawExtras(f, s.camera, s.extras);
        if (++n % 4 == 0) FlipScreen();  // the presentation puts the tiles down too
        read(screen);
        frames.push_back(*screen);
    }
    return frames;
}

}  // namespace

TEST_F(SdlTest, CachedTilesShowWhatDrawingEachTileShows) {
    Fixture f;
    LoadFixture(folder, &f);
    ASSERT_FALSE(HasFatalFailure());
    auto read = [](std::vector<unsigned>* out) {
        out->resize(800 * 600);
        ASSERT_EQ(SdlReadBackScreen(out->data()), 0);
    };

    std::vector<unsigned> screen;
    std::vector<std::vector<unsigned>> cached = RunSteps(f, &screen, read);
    // The tiles, where nothing was drawn over them, against the map itself.
    Fixture changing = f;
    for (size_t n = 0; n < cached.size(); ++n) {
        const Step& s = STEPS[n];
        if (s.changeRow >= 0) changing.map[s.changeRow][s.changeColumn] = '0';
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (s.extras && y >= 20 && y < 520 && x < 430) continue;  // under the extras
                unsigned want = ExpectedTile(changing, s.camera, s.mapLength, x, y);
                if ((cached[n][y * 800 + x] & 0xFFFFFF) != want && wrong++ < 3)
                    ADD_FAILURE() << "step " << n << " (camera " << s.camera << ") pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0) << "step " << n;
    }

    // Everything, extras included, against the tiles drawn one by one.
    SdlSetTileLayerCache(0);
    std::vector<std::vector<unsigned>> direct = RunSteps(f, &screen, read);
    SdlSetTileLayerCache(1);
    for (size_t n = 0; n < cached.size(); ++n) EXPECT_TRUE(cached[n] == direct[n]) << "step " << n;
}

namespace {

// A run through the map as a player makes it: right across more columns
// than the tile screen holds, back left past its other end (a spawn marker
// in view cleared on the way), right again over a tile changed while just
// out of view, then jumps as a restart makes. A leg whose ends are equal
// is one frame there.
struct Leg {
    int from, to, step;
    int row, column;  // a cell changed before the leg's first frame (-1: none)
    char becomes;
};
const Leg RUN[] = {
    {0, 1300, 37, -1, -1, 0}, {1300, 230, -43, 6, 30, 'x'}, {230, 800, 29, 4, 23, '1'},
    {0, 0, 1, -1, -1, 0},     {640, 640, 1, -1, -1, 0},     {640, 700, 7, -1, -1, 0},
};

// Drawn cut by the screen's edges: a scroll brings the cut-off parts into
// view, where only tiles may show.
void DrawOverEdges(const Fixture& f, int n) {
    DrawImage(-25 - n % 20, 130, f.sprite, 1);
    DrawImage(785 - n % 30, 330, f.sprite, 1);
    DrawImage(-40, 250, f.tiles[1], 1);  // opaque, on no grid
    FillBox(-10, 420, 15 + n % 9, 470, 0x5080C0, 1);
    DrawFormattedText(760, 560, 0xFFFFFF, "%d wide", n);
}

unsigned long long Digest(const std::vector<unsigned>& px) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned p : px) h = (h ^ (p & 0xFFFFFF)) * 1099511628211ull;
    return h;
}

// The window after the last presentation, 0xRRGGBB row by row.
std::vector<unsigned> ReadWholeWindow() {
    SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1));
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<unsigned> px(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0) << SDL_GetError();
    SDL_SetRenderTarget(r, target);  // as a program would: the view is the platform's to keep
    return px;
}

struct Shot {
    std::string what;
    unsigned long long screen, window;
};

// Plays the run, or its first `limit` frames, keeping a digest of the back
// screen and the window at every presentation.
std::vector<Shot> PlayRun(Fixture f, int limit) {
    std::vector<Shot> shots;
    std::vector<unsigned> screen(800 * 600);
    auto present = [&](const std::string& what) {
        EXPECT_EQ(FlipScreen(), 0);
        EXPECT_EQ(SdlReadBackScreen(screen.data()), 0);
        shots.push_back({what, Digest(screen), Digest(ReadWholeWindow())});
    };
    int n = 0;
    for (const Leg& leg : RUN) {
        if (leg.row >= 0) f.map[leg.row][leg.column] = leg.becomes;
        for (int camera = leg.from;; camera += leg.step) {
            if (leg.step > 0 ? camera > leg.to : camera < leg.to) break;
            if (n == limit) return shots;
            std::string at = "frame " + std::to_string(n) + " at " + std::to_string(camera);
            DrawFrame(f, camera, MAP_COLUMNS);
            if (n % 3 == 1) DrawOverEdges(f, n);
            if (n % 17 == 9) DrawExtras(f, camera, 2);  // a draw the layer is not told the place of
            if (n % 13 == 8) KeepScreenPicture();
            present(at);
            if (n % 7 == 3) {  // drawn on again without a clear
                DrawImage(300 + n % 50, 200, f.sprite, 1);
                present(at + ", drawn on again");
            }
            if (n % 11 == 5) {  // a menu: no tiles
                ClearScreen();
                FillBox(100, 100, 300, 200, 0x806040, 1);
                DrawFormattedText(120, 120, 0xFFFFFF, "menu %d", n);
                present(at + ", then a menu");
            }
            if (n % 13 == 8) {  // the pause menu's kept picture, shown again
                ClearScreen();
                DrawKeptPicture(100);
                present(at + ", its picture kept and shown");
            }
            ++n;
            if (leg.from == leg.to) break;
        }
    }
    return shots;
}

}  // namespace

TEST_F(SdlTest, TileScreenRunThroughTheMapShowsWhatDrawingEachTileShows) {
    Fixture f;
    LoadFixture(folder, &f);
    ASSERT_FALSE(HasFatalFailure());
    // The window as it opens, filled (up by whole pixels, then smoothly
    // down), smaller than the picture, and in whole pixels only. The sizes
    // past the first need only a stretch of the run.
    struct Size {
        int w, h, wholePixels, limit;
    } sizes[] = {{800, 600, 0, -1}, {1000, 750, 0, 14}, {640, 480, 0, 14}, {1700, 1300, 1, 14}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << (size.wholePixels ? " whole pixels" : ""));
        SDL_SetWindowSize(SDL_GetWindowFromID(1), size.w, size.h);
        SetPictureScaling(size.wholePixels);
        for (int i = 0; i < 3; ++i) {  // a window system may take a moment to resize
            PumpMessages();
            ClearScreen();
            FlipScreen();
        }
        std::vector<Shot> cached = PlayRun(f, size.limit);
        SdlSetTileLayerCache(0);
        std::vector<Shot> direct = PlayRun(f, size.limit);
        SdlSetTileLayerCache(1);
        ASSERT_EQ(cached.size(), direct.size());
        for (size_t i = 0; i < cached.size(); ++i) {
            EXPECT_EQ(cached[i].screen, direct[i].screen) << cached[i].what << ": the back screen";
            EXPECT_EQ(cached[i].window, direct[i].window) << cached[i].what << ": the window";
        }
    }
    SetPictureScaling(0);
}

namespace {

// What a renderer that loses its targets' memory leaves: whatever it was,
// here a colour no picture has.
void Spoil(SDL_Texture* target) {
    SDL_Renderer* r = SdlRenderer();
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    SDL_RenderClear(r);
    SdlTileLayerAim();
}

void PushRenderEvent(Uint32 type) {
    SDL_Event e = {};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace

// Direct3D 9 loses every render target's pixels on a resize and says so
// with SDL_RENDER_TARGETS_RESET: the next frame shows the map whole, as
// drawing each tile does, and the pause menu's picture a plain dark one.
TEST_F(SdlTest, LostRenderTargetsAreDrawnAnewFromTheMap) {
    Fixture f;
    LoadFixture(folder, &f);
    ASSERT_FALSE(HasFatalFailure());
    for (int camera : {0, 7, 7}) {
        DrawFrame(f, camera, MAP_COLUMNS);
        FlipScreen();
    }
    KeepScreenPicture();
    SDL_Rect where;
    Spoil(SdlTileLayerPicture(&where));
    Spoil(SdlKeptPicture());
    PushRenderEvent(SDL_RENDER_TARGETS_RESET);
    ASSERT_EQ(PumpMessages(), 0);

    DrawFrame(f, 7, MAP_COLUMNS);
    ReadScreen();
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (Pixel(x, y) != ExpectedTile(f, 7, MAP_COLUMNS, x, y) && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << Pixel(x, y);
    EXPECT_EQ(wrong, 0);

    ClearScreen();
    ASSERT_EQ(DrawKeptPicture(100), 0);
    ReadScreen();
    EXPECT_EQ(CountPixels(0, 0, 800, 600, [](unsigned rgb) { return rgb != 0; }), 0)
        << "the kept picture shows what the lost memory held";
}

// A lost device takes every texture with it: one line says so, and the
// game ends as a close does.
TEST_F(SdlTest, ALostGraphicsDeviceEndsTheGameWithALine) {
    PushRenderEvent(SDL_RENDER_DEVICE_RESET);
    testing::internal::CaptureStderr();
    int pumped = PumpMessages();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pumped, -1);
    EXPECT_EQ(FlipScreen(), -1);
    EXPECT_EQ(said, "tovak-action: the graphics device was reset and every picture on it lost; the game ends\n");
}
