// The application icon: the player's helmeted head, facing right as in
// play. Pixel art only stays crisp at whole multiples of its grid, so each
// size is a hand-made grid scaled by a whole number: the 16 grid for 16,
// the 24 grid for 24 and 48, the 32 grid for 32 and up, where its extra
// detail shows.
#include "icons.h"

#include "fail.h"
#include "grid.h"

namespace {

// Each string must hold 16 keys and there must be 16 strings; '.' leaves a pixel transparent, so
// the icon has no background.
const char* const kHead16[] = {
    "................",
    ".....kkkkkk.....",
    "...kkrrrrrrkk...",
    "..krrrrrrrrwwk..",
    "..kBrrrrrrrrwk..",
    ".kBBRRRRRRRRRRk.",
    ".kBBsssssskkkkk.",
    ".kBBsssssskssk..",
    ".kBBsssssskssk..",
    ".kBBssssssssssk.",
    "..kBSssssssSkk..",
    "...kkSSSSSSk....",
    "....kyyyyyyk....",
    "..kkuuuuuuuukk..",
    ".kuuuuuuuuuuuuk.",
    ".kUUUUUUUUUUUUk.",
};

// Drawn separately because 24 is not a whole multiple of 16. At 48 px each key becomes a 2 × 2
// block.
const char* const kHead24[] = {
    "........................",
    "........kkkkkkk.........",
    "......kkrrrrrrrkk.......",
    ".....krrrrrrrrrrrk......",
    "....krrrrrrrrrrwwrk.....",
    "...krrrrrrrrrrrrwwrk....",
    "...kBrrrrrrrrrrrrrrrk...",
    "..kBBRRRRRRRRRRRRRRRRk..",
    "..kBBRRRRRRRRRRRRRRRRRk.",
    "..kBBBssssssssskkkkkkk..",
    "..kBBBsssssssssskkssk...",
    "..kBBsssssssssskwksssk..",
    "..kBBsssssssssskkksssk..",
    "..kBBssssssssssssssssk..",
    "..kBBSssssssssssssSkk...",
    "...kBSssssssssskkkk.....",
    "....kkSSSSSSSSSSk.......",
    ".....kkkSSSSSSkk........",
    "......kyyyyyyyyk........",
    "...kkkuuuuuuuuuukkk.....",
    "..kuuuuuuuuuuuuuuuuk....",
    ".kuuuuuuuuuuuuuuuuuuk...",
    ".kUuuuuuuuuuuuuuuuuUk...",
    ".kUUUUUUUUUUUUUUUUUUk...",
};

// An edit here changes four icons: 32, 64, 128 and 256 px. At 256 each key covers an 8 × 8 block.
const char* const kHead32[] = {
    "................................",
    "...........kkkkkkkkk............",
    ".........kkrrrrrrrrrkk..........",
    ".......kkrrrrrrrrrrrrrkk........",
    "......krrrrrrrrrrrrrwwwrk.......",
    ".....krrrrrrrrrrrrrrrwwwrk......",
    "....krrrrrrrrrrrrrrrrrwwrrk.....",
    "....kBrrrrrrrrrrrrrrrrrrrrk.....",
    "...kBBrrrrrrrrrrrrrrrrrrrrrk....",
    "...kBBRRRRRRRRRRRRRRRRRRRRRRkk..",
    "...kBBRRRRRRRRRRRRRRRRRRRRRRRRk.",
    "...kBBBRRRRRRRRRRRRRRRRRRRRRkk..",
    "...kBBBsssssssssssskkkkkkkkk....",
    "...kBBBssssssssssssskkksssk.....",
    "...kBBssssssssssssskwwksssk.....",
    "...kBBssssssssssssskwkkssssk....",
    "...kBBssssssssssssskkkkssssk....",
    "...kBBsssssssssssssssssssssk....",
    "...kBBSssssssssssssssssssssk....",
    "...kBBSsssssssssssssssSSkkk.....",
    "....kBSSssssssssssskkkkk........",
    "....kkSSSsssssssssssk...........",
    ".....kkSSSSSSSSSSSSk............",
    ".......kkkSSSSSSSkk.............",
    "........kyyyyyyyyyk.............",
    "......kkyyyyyyyyyyykk...........",
    "...kkkuuuuuuuuuuuuuuukkk........",
    "..kuuuuuuuuuuuuuuuuuuuuuk.......",
    ".kuuuuuuuuuuuuuuuuuuuuuuuk......",
    ".kUuuuuuuuuuuuuuuuuuuuuuUk......",
    ".kUUuuuuuuuuuuuuuuuuuuuUUk......",
    ".kUUUUUUUUUUUUUUUUUUUUUUUk......",
};

// `size` is both the row count and the keys per row. The pointer carries no length, so `size` must
// match the array: GridPicture checks each row's length but cannot tell when the rows run out.
struct IconGrid {
    const char* const* rows;
    int size;
};

const IconGrid kGrids[] = {
    {kHead16, 16},
    {kHead24, 24},
    {kHead32, 32},
};

}  // namespace

// Pixel size first, then grid. The grid is named because several could fit: 48 divides by both 16
// and 24, and this table picks 24.
const IconSize kIconSizes[] = {
    {16, 16}, {24, 24}, {32, 32}, {48, 24}, {64, 32}, {128, 32}, {256, 32},
};
// Counted here because the header declares the array without a bound, so sizeof works only where
// the entries are visible.
const int kIconSizeCount = static_cast<int>(sizeof kIconSizes / sizeof kIconSizes[0]);

// Finds the named grid and scales it by the quotient: {48, 24} passes over the 16 grid, matches 24
// and scales by 2. An unknown grid or an uneven size such as {40, 16} ends in Fail, which never
// returns, so no picture is needed after it.
Picture MakeIcon(const IconSize& icon) {
    for (const IconGrid& g : kGrids)
        if (g.size == icon.grid && icon.size % g.size == 0)
            return Scaled(GridPicture(g.rows, g.size, g.size, "icon"), icon.size / g.size);
    Fail("no %d grid scales to a %d px icon", icon.grid, icon.size);
}
