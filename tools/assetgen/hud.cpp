// The play scene's heads-up pictures and the title's menu cursor. White
// text is drawn over the HUD band, so it is a dark glass panel; the icons
// and numerals carry their own ink outline so they read over the sky, the
// bricks and the enemies alike.
#include <cmath>
#include <string>

#include "grid.h"
#include "palette.h"
#include "pictures.h"

namespace {

// Where the game draws the HUD texts: the band must cover them.
constexpr int kBandWidth = 340;
constexpr int kBandHeight = 52;
constexpr int kBandCorner = 14;

const char* kHeart[] = {
    ".kkk.kkk.",
    "kmmrkrrrk",
    "kmrrrrrrk",
    "krrrrrrRk",
    "krrrrrrRk",
    ".krrrrRk.",
    "..krrRk..",
    "...kRk...",
    "....k....",
};

const char* kEmptyHeart[] = {
    ".kkk.kkk.",
    "kGGGkGGGk",
    "kGHHHHHGk",
    "kGHHHHHGk",
    "kGHHHHHGk",
    ".kGHHHGk.",
    "..kGHGk..",
    "...kGk...",
    "....k....",
};

// Easy's lives never run out: an infinity sign traced on the grid (a
// lemniscate, its loops made rounder), inked like the hearts.
Picture InfinitySign() {
    constexpr int kCols = 19, kRows = 10;
    Picture g = NewPicture(kCols, kRows, Rgba{0, 0, 0, 0});
    for (int i = 0; i < 720; ++i) {
        double t = i * 3.14159265358979 / 360.0;
        double d = 1.0 + std::sin(t) * std::sin(t);
        double x = 7.0 * std::cos(t) / d;
        double y = 1.3 * 7.0 * std::sin(t) * std::cos(t) / d;
        SetPixel(g, static_cast<int>(std::lround(9.0 + x)), static_cast<int>(std::lround(4.5 + y)), Pal('y'));
    }
    AddOutline(g, Pal('k'), 1);
    return Scaled(g, kPixel);
}

// Digits of the countdown, 6 × 9 cells (the one narrower).
const char* kDigits[10][9] = {
    {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."},
    {".##.", "###.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "####"},
    {".####.", "##..##", "....##", "...##.", "..##..", ".##...", "##....", "##....", "######"},
    {"#####.", "....##", "....##", "..###.", "....##", "....##", "....##", "##..##", ".####."},
    {"...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##."},
    {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."},
    {".####.", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."},
    {"######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", "..##..", "..##.."},
    {".####.", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##", ".####."},
    {".####.", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "....##", ".####."},
};

constexpr int kDigitRows = 9;
constexpr int kNumeralCell = 7;  // pixels per digit cell
constexpr int kNumeralSize = 100;

int DigitWidth(int d) { return static_cast<int>(std::char_traits<char>::length(kDigits[d][0])); }

// Numeral colours by urgency: calm, warning, out of time. Top, middle and
// bottom bands of each digit, lighter at the top like the sprites' light.
void NumeralColors(int seconds, Rgba out[3]) {
    if (seconds >= 4) {
        out[0] = Pal('w'), out[1] = Pal('Y'), out[2] = Pal('y');
    } else if (seconds >= 1) {
        out[0] = Pal('y'), out[1] = Pal('o'), out[2] = Pal('o');
    } else {
        out[0] = Pal('m'), out[1] = Pal('r'), out[2] = Pal('R');
    }
}

}  // namespace

Picture MakeHudBand(int) {
    Picture p = NewPicture(kBandWidth, kBandHeight, Rgba{0, 0, 0, 0});
    Rgba glass = WithAlpha(Pal('V'), 165);
    Rgba rim = WithAlpha(Pal('L'), 200);
    // Rounded lower-right corner; the band hugs the screen's top-left corner.
    for (int y = 0; y < kBandHeight; ++y)
        for (int x = 0; x < kBandWidth; ++x) {
            int dx = x - (kBandWidth - kBandCorner);
            int dy = y - (kBandHeight - kBandCorner);
            if (dx > 0 && dy > 0) {
                int d2 = dx * dx + dy * dy;
                if (d2 > kBandCorner * kBandCorner) continue;
                if (d2 > (kBandCorner - 2) * (kBandCorner - 2)) {
                    SetPixel(p, x, y, rim);
                    continue;
                }
            }
            bool edge = y >= kBandHeight - 2 || x >= kBandWidth - 2;
            SetPixel(p, x, y, edge ? rim : glass);
        }
    // A faint sheen along the top so the panel reads as glass, not a hole.
    BlendRect(p, 0, 0, kBandWidth - kBandCorner, 2, WithAlpha(Pal('L'), 60));
    return p;
}

// Lives as hearts, one per life, after a transparent margin: the game draws
// the icon at x 115 and the label before it ends near x 130.
Picture MakeLifeIcon(int lives) {
    constexpr int kMargin = 10;
    constexpr int kHeight = 22;
    constexpr int kStep = 20;  // one heart (9 cells × 2 px) and a gap
    constexpr int kTop = (kHeight - 18) / 2;
    Picture heart = Scaled(GridPicture(kHeart, 9, 9, "heart"), kPixel);
    if (lives == 100) {
        Picture p = NewPicture(kMargin + kStep + 38, kHeight, Rgba{0, 0, 0, 0});
        DrawOver(p, heart, kMargin, kTop);
        DrawOver(p, InfinitySign(), kMargin + kStep, 0);
        return p;
    }
    if (lives <= 0) {
        Picture p = NewPicture(kMargin + kStep, kHeight, Rgba{0, 0, 0, 0});
        DrawOver(p, GridPicture(kEmptyHeart, 9, 9, "empty heart"), kMargin, kTop, kPixel);
        return p;
    }
    Picture p = NewPicture(kMargin + kStep * lives, kHeight, Rgba{0, 0, 0, 0});
    for (int i = 0; i < lives; ++i) DrawOver(p, heart, kMargin + kStep * i, kTop);
    return p;
}

// The cursor sits at x 270, left of the selected entry (drawn from x 300).
Picture MakeMenuArrow(int) {
    const char* arrow[] = {
        "k...........",
        "kk..........",
        "kYk.........",
        "kYyk........",
        "kYyyk.......",
        "kYyyyk......",
        "kYyyyyk.....",
        "kYyyyyyk....",
        "kyyyyyok....",
        "kyyyyok.....",
        "kyyyok......",
        "kyyok.......",
        "kyok........",
        "kok.........",
        "kk..........",
    };
    Picture p = NewPicture(24, 30, Rgba{0, 0, 0, 0});
    DrawOver(p, GridPicture(arrow, 12, 15, "arrow"), 0, 0, kPixel);
    return p;
}

// A big outlined numeral, centred in a 100 × 100 picture that the game
// draws at (350, 200), over whatever is in play.
Picture MakeCountdown(int seconds) {
    int digits[2];
    int count = 0;
    if (seconds >= 10) digits[count++] = seconds / 10;
    digits[count++] = seconds % 10;
    int cells = count - 1;
    for (int i = 0; i < count; ++i) cells += DigitWidth(digits[i]);
    Rgba band[3];
    NumeralColors(seconds, band);
    Picture glyphs = NewPicture(cells * kNumeralCell, kDigitRows * kNumeralCell, Rgba{0, 0, 0, 0});
    int cx = 0;
    for (int i = 0; i < count; ++i) {
        const int d = digits[i];
        for (int row = 0; row < kDigitRows; ++row)
            for (int col = 0; col < DigitWidth(d); ++col)
                if (kDigits[d][row][col] == '#')
                    FillRect(glyphs, (cx + col) * kNumeralCell, row * kNumeralCell, kNumeralCell, kNumeralCell,
                             band[row / 3]);
        cx += DigitWidth(d) + 1;
    }
    Picture p = NewPicture(kNumeralSize, kNumeralSize, Rgba{0, 0, 0, 0});
    int x = (kNumeralSize - glyphs.w) / 2;
    int y = (kNumeralSize - glyphs.h) / 2 - 3;
    DrawOver(p, glyphs, x, y);
    AddOutline(p, Pal('k'), 5);
    AddShadow(p, WithAlpha(Pal('k'), 110), 4, 4);
    return p;
}
