// The 50 × 50 tiles and the two shots, drawn on the 25 × 25 grid so they
// share the characters' chunky pixels and palette.
#include "grid.h"
#include "palette.h"
#include "pictures.h"

namespace {

Picture Grid() { return NewPicture(kCellGrid, kCellGrid, Rgba{0, 0, 0, 0}); }

void Dot(Picture& g, int x, int y, char key) { SetPixel(g, x, y, Pal(key)); }

void Box(Picture& g, int x, int y, int w, int h, char key) { FillRect(g, x, y, w, h, Pal(key)); }

// A raised block: light top and left edges, shaded bottom and right ones,
// and an ink outline so stacked blocks still read as separate blocks.
void Bevel(Picture& g, char light, char face, char shade) {
    Box(g, 0, 0, kCellGrid, kCellGrid, 'k');
    Box(g, 1, 1, 23, 23, face);
    Box(g, 1, 1, 23, 1, light);
    Box(g, 1, 1, 1, 23, light);
    Box(g, 1, 23, 23, 1, shade);
    Box(g, 23, 1, 1, 23, shade);
}

Picture Done(const Picture& g) { return Scaled(g, kPixel); }

}  // namespace

// Every empty tile is this one, side by side and stacked, so it is a flat
// colour: anything else would pattern the whole sky in a 50-pixel grid.
Picture MakeSkyTile(int) {
    Picture g = Grid();
    Box(g, 0, 0, kCellGrid, kCellGrid, 'K');
    return Done(g);
}

// Ground and platforms: two courses of bricks, the joints staggered.
Picture MakeBrickTile(int) {
    Picture g = Grid();
    Box(g, 0, 0, kCellGrid, kCellGrid, 'b');
    Box(g, 0, 12, kCellGrid, 1, 'B');
    Box(g, 12, 0, 1, 12, 'B');
    Box(g, 5, 12, 1, 13, 'B');
    Box(g, 18, 12, 1, 13, 'B');
    // Light along the top of each brick, like the sun above.
    Box(g, 0, 1, 12, 1, 'E');
    Box(g, 13, 1, 11, 1, 'E');
    Box(g, 0, 13, 5, 1, 'E');
    Box(g, 6, 13, 12, 1, 'E');
    Box(g, 19, 13, 5, 1, 'E');
    const int specks[][2] = {{4, 5}, {9, 8}, {17, 4}, {21, 9}, {2, 18}, {10, 20}, {14, 16}, {22, 21}};
    for (const auto& s : specks) Dot(g, s[0], s[1], 'B');
    Box(g, 0, 0, kCellGrid, 1, 'k');
    Box(g, 0, 0, 1, kCellGrid, 'B');
    Box(g, 24, 0, 1, kCellGrid, 'B');
    Box(g, 0, 24, kCellGrid, 1, 'B');
    return Done(g);
}

// Grey riveted stone, the wall blocks; the block enemy wears the same stone.
Picture MakeStoneTile(int) {
    Picture g = Grid();
    Bevel(g, 'W', 'g', 'G');
    const int rivets[][2] = {{4, 4}, {19, 4}, {4, 19}, {19, 19}};
    for (const auto& r : rivets) {
        Dot(g, r[0], r[1], 'W');
        Dot(g, r[0] + 1, r[1], 'g');
        Dot(g, r[0], r[1] + 1, 'g');
        Dot(g, r[0] + 1, r[1] + 1, 'G');
    }
    Box(g, 8, 11, 9, 1, 'G');
    Box(g, 8, 12, 9, 1, 'W');
    return Done(g);
}

// A gold block with a star.
Picture MakeGoldTile(int) {
    Picture g = Grid();
    Bevel(g, 'Y', 'y', 'o');
    const char* star[] = {
        ".....k.....",
        "....kYk....",
        "....kYk....",
        "kkkkYYYkkkk",
        "kYYYYYYYYok",
        ".kYYYYYYok.",
        "..kYYYYok..",
        "..kYYkYok..",
        ".kYok.kYok.",
        ".kok...kok.",
        ".kk.....kk.",
    };
    DrawOver(g, GridPicture(star, 11, 11, "block4 star"), 7, 7);
    return Done(g);
}

// The goal is a column of these: checkered panels in a gold frame.
Picture MakeGoalTile(int) {
    Picture g = Grid();
    Bevel(g, 'Y', 'y', 'o');
    Box(g, 2, 2, 21, 21, 'k');
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if ((i + j) % 2 == 0) Box(g, 3 + i * 7, 3 + j * 7, 6 + (i == 2 ? 0 : 1), 6 + (j == 2 ? 0 : 1), 'w');
    return Done(g);
}

// A clock set in the wall stone; it is scenery, but solid.
Picture MakeClockTile(int) {
    Picture g = Grid();
    Bevel(g, 'W', 'g', 'G');
    const char* face[] = {
        ".....kkkkkkk.....",
        "...kkWWWwwwwwkk..",
        "..kWWwwwkwwwwwwk.",
        ".kWwwwwwkwwwwwwwk",
        ".kWwwwwwkwwwwwwwk",
        "kWwwwwwwkwwwwwwwk",
        "kWwwwwwwkwwwwwwwk",
        "kWwwwwwwkwwwwwwwk",
        "kkwwwwwwkkkkkkkwk",
        "kWwwwwwwwrwwwwwwk",
        "kWwwwwwwwwrwwwwwk",
        "kWwwwwwwwwwrwwwwk",
        ".kWwwwwwwwwwwwwwk",
        ".kWWwwwwwwwwwwwk.",
        "..kWWwwwkwwwwwk..",
        "...kkWwwwwwwkk...",
        ".....kkkkkkk.....",
    };
    DrawOver(g, GridPicture(face, 17, 17, "clock face"), 4, 4);
    return Done(g);
}

// The turrets' shot: a hot ball centred where their barrels point.
Picture MakeEnemyShot(int) {
    Picture g = Grid();
    const char* ball[] = {
        "..kkkkk....",
        ".kRrrrrk...",
        "kRroooorkoo",
        "kroyYyorkyo",
        "kroyyyorkoo",
        "kroyyyork..",
        "kRroooork..",
        ".kRrrrRk...",
        "..kkkkk....",
    };
    DrawOver(g, GridPicture(ball, 11, 9, "gun1"), 8, 8);
    return Done(g);
}

// The player's bolt, at the height of the blaster's muzzle.
Picture MakePlayerShot(int) {
    Picture g = Grid();
    const char* bolt[] = {
        "......kkkk..",
        "..oyyYYwwwk.",
        "ooyyYYwwwwwk",
        "..oyyYYwwwk.",
        "......kkkk..",
    };
    DrawOver(g, GridPicture(bolt, 12, 5, "gun2"), 6, 13);
    return Done(g);
}
