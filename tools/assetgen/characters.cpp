// The player and the four enemies, as two-frame text grids. The player
// faces right and every enemy faces left, toward the player. Feet stand on
// the bottom row because standing snaps a box onto the tile top, and the
// bodies stay inside the boxes that contacts use so that hits look fair.
#include "pictures.h"

#include "grid.h"

namespace {

// The blaster's muzzle is at row 15, where the player's shot picture puts
// its bolt, so shots leave the barrel.
const CharacterGrid kPlayer = {
    "chara01",
    {
        ".........................",
        ".........................",
        ".........................",
        "..........kkkkkk.........",
        "........kkrrrrrrkk.......",
        ".......krrrrrrrrrrk......",
        ".......krrrrrrrrwwrk.....",
        "......kBrrrrrrrrrrrrkk...",
        "......kBBRRRRRRRRRRRRRk..",
        "......kBBBsssssssskkk....",
        "......kBBsssssskssk......",
        "......kBBssssssksssk.....",
        ".......kBSssssssssk......",
        "........kkSSSSSSkk.......",
        ".......kyyyyyyyykkkkkk...",
        "......kuuuuuuussgggggWkk.",
        "......kuuuuuuusskHHHkk...",
        "......kUuuuuuuukkHHk.....",
        ".......kUuuuuuk.kk.......",
        ".......kbbybbbbk.........",
        ".......kUUUkUUUk.........",
        "......kUUUk.kUUUk........",
        ".....kUUUk...kUUUk.......",
        "....kBBBBk...kBBBBk......",
        "....kkkkkk...kkkkkk......",
    },
    {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        ".......kUUUUUUk..........",
        "........kUUUUk...........",
        "........kUUUUk...........",
        ".......kBBBBBBk..........",
        ".......kkkkkkkk..........",
    },
};

// A one-eyed blob that waddles toward the player.
const CharacterGrid kWalker = {
    "chara02",
    {
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........kkkkkkk.........",
        ".......kkpppppppkk.......",
        "......kpmmppppppppPk.....",
        ".....kpmpppppppppppPk....",
        "....kppkkkkkppppppppPk...",
        "....kpkwwwwwkpppppppPk...",
        "....kpkwkkwwkppppppPPk...",
        "....kpkwkkwwkppppppPPk...",
        "....kpkwwwwwkpppppppPk...",
        "....kppkkkkkppppppppPk...",
        "....kpppppppppppppppPk...",
        "....kpkwkwkpppppppppPk...",
        ".....kpkkkpppppppppPk....",
        ".....kPPppppppppPPPk.....",
        "......kkPPPPPPPPPkk......",
        ".......kok.....kok.......",
        "......kook....kook.......",
        "......kkkk....kkkk.......",
    },
    {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr,
        ".........kok.kok.........",
        "........kook.kook........",
        "........kkkk.kkkk........",
    },
};

// A fixed cannon. Its barrel is centred on row 12, the height at which the
// enemy shot picture puts its ball.
const CharacterGrid kTurret = {
    "chara03",
    {
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        "...........kkkkkk........",
        ".........kkgWWWggkk......",
        "........kgWWWgggggGk.....",
        ".......kgWWgggggggggGk...",
        ".......kgWgggrrrgggggGk..",
        "kkkkkkkkgggrryrrgggggGk..",
        "kWWWWWWWkggrrrrrggggGGk..",
        "kgggggggkggGrrrGgggGGGk..",
        "kGGGGGGGkgggGGGggggGGGk..",
        "kkkkkkkkkgggggggggGGGGk..",
        "........kGgggggggggGGGk..",
        ".........kGGGGGGGGGGGk...",
        "..........kkkkkkkkkkk....",
        "...........kHHHHHHk......",
        "........kkkHHHHHHHHkkk...",
        ".......kGGGGGGGGGGGGGGk..",
        "......kgWgggggggggggggGk.",
        "......kgggyykgggyykgggGk.",
        "......kGGGGGGGGGGGGGGGGk.",
        "......kkkkkkkkkkkkkkkkkk.",
    },
    {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        ".......kgWgggRRRgggggGk..",
        "kkkkkkkkgggRRRRRgggggGk..",
        "kWWWWWWWkggRRRRRggggGGk..",
    },
};

// The walking turret takes fifty hits, so it is a squat armoured walker
// with a heavy barrel and wide feet.
const CharacterGrid kWalkingTurret = {
    "chara04",
    {
        ".........................",
        ".........................",
        ".........................",
        ".........kkkkkkkkkkk.....",
        "........kGGgggggggGGk....",
        ".......kGgWWgggggggGGk...",
        ".......kGgggggggggggGGk..",
        ".......kkkkkkkkkkkkkkkk..",
        ".......krrrryrrrrkGGGGGk.",
        ".......kRRRRRRRRRkGGGGGk.",
        "kkkkkkkkkkkkkkkkkkHHHGGk.",
        "kWkWWWWWWWkHHHHHHHHHHGGk.",
        "kgkgggggggkHHPPPPPPHHGGk.",
        "kGkGGGGGGGkHHHHHHHHHHGGk.",
        "kkkkkkkkkkkHHHHHHHHHHGGk.",
        "......kHHPPPPPPPPPPPHHHk.",
        "......kHPpppppppppPPHHHk.",
        "......kkkkkkkkkkkkkkkkkk.",
        ".....kHHHHk....kHHHHk....",
        "....kHGGHk......kHGGHk...",
        "....kHGGHk......kHGGHk...",
        "...kHHHHHHk....kHHHHHHk..",
        "..kGgggggGGk..kGgggggGGk.",
        "..kGGGGGGGGk..kGGGGGGGGk.",
        "..kkkkkkkkkk..kkkkkkkkkk.",
    },
    {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        ".......kRRRRyRRRRkGGGGGk.",
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        ".......kHHHHk.kHHHHk.....",
        ".......kHGGHk.kHGGHk.....",
        ".......kHGGHk.kHGGHk.....",
        "......kHHHHHHkHHHHHHk....",
        ".....kGgggggGGkgggggGGk..",
        ".....kGGGGGGGGkGGGGGGGk..",
        ".....kkkkkkkkkkkkkkkkkk..",
    },
};

// A stone block with a grudge: it looks like the grey wall blocks until
// you see its face.
const CharacterGrid kBlockEnemy = {
    "block3",
    {
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        "....kkkkkkkkkkkkkkkkkkkk.",
        "....kWWWWWWWWWWWWWWWWWgk.",
        "....kWggggggggggggggggGk.",
        "....kWggggggggggggggggGk.",
        "....kWgkkkgggggkkkggggGk.",
        "....kWggkkkgggkkkgggggGk.",
        "....kWgwwwwkgkwwwwgggggk.",
        "....kWgrrwwgggrrwwgggGGk.",
        "....kWgkkkkgggkkkkgggGGk.",
        "....kWggggggggggggggggGk.",
        "....kWggkkkkkkkkkgggggGk.",
        "....kWggkwkwkwkwkgggggGk.",
        "....kWggkkkkkkkkkgggggGk.",
        "....kWggggggggggggggggGk.",
        "....kWgggGGggggggGGgggGk.",
        "....kWggggGggggggGggggGk.",
        "....kWggggggggggggggggGk.",
        "....kgGGGGGGGGGGGGGGGGGk.",
        "....kGGGGGGGGGGGGGGGGGGk.",
        "....kkkkkkkkkkkkkkkkkkkk.",
    },
    {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr,
        "....kWgwrrwgggwrrwgggGGk.",
        nullptr, nullptr, nullptr,
        "....kWggkRRRRRRRkgggggGk.",
    },
};

}  // namespace

Picture MakePlayerStrip(int) { return CharacterStrip(kPlayer); }
Picture MakeWalkerStrip(int) { return CharacterStrip(kWalker); }
Picture MakeTurretStrip(int) { return CharacterStrip(kTurret); }
Picture MakeWalkingTurretStrip(int) { return CharacterStrip(kWalkingTurret); }
Picture MakeBlockEnemyStrip(int) { return CharacterStrip(kBlockEnemy); }
