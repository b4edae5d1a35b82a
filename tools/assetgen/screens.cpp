// The 800 × 600 screens: the title art and the retry screens. The game
// draws white text over the title at fixed places (the notice at the top
// left, the menu in the middle, the help lines at the bottom left), so the
// art keeps those places dark and quiet and carries no text of its own
// there.
#include <cstdint>

#include "fail.h"
#include "grid.h"
#include "palette.h"
#include "pictures.h"
#include "text.h"

namespace {

constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kGroundY = 550;
// Where the title's subtitle stands, and the band around it that the
// English picture covers (the game draws it at this place: title.cpp).
constexpr int kSubtitleY = 198;
constexpr int kSubtitleBandX = 204, kSubtitleBandY = 198, kSubtitleBandW = 392, kSubtitleBandH = 36;

// A fixed-seed generator, so the stars fall in the same places every run.
struct Random {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

Picture Backdrop(Rgba top, Rgba bottom) {
    Picture p = NewPicture(kW, kH, top, false);
    for (int y = 0; y < kH; ++y) FillRect(p, 0, y, kW, 1, Mix(top, bottom, y * 256 / kH));
    return p;
}

void Stars(Picture& p, uint32_t seed, int count, int maxY) {
    Random r{seed};
    for (int i = 0; i < count; ++i) {
        int x = r.Below(kW / kPixel) * kPixel;
        int y = r.Below(maxY / kPixel) * kPixel;
        int kind = r.Below(8);
        Rgba c = kind == 0 ? Pal('Y') : WithAlpha(Pal('L'), 90 + r.Below(120));
        BlendRect(p, x, y, kPixel, kPixel, c);
        if (kind == 0) {  // a few bright ones twinkle with a cross
            BlendRect(p, x - kPixel, y, kPixel, kPixel, WithAlpha(c, 110));
            BlendRect(p, x + kPixel, y, kPixel, kPixel, WithAlpha(c, 110));
            BlendRect(p, x, y - kPixel, kPixel, kPixel, WithAlpha(c, 110));
            BlendRect(p, x, y + kPixel, kPixel, kPixel, WithAlpha(c, 110));
        }
    }
}

// Stepped hills along the bottom, in chunky pixels like the sprites.
void Hills(Picture& p, Rgba color, int baseY, int height, int period, int phase) {
    for (int x = 0; x < kW; x += kPixel) {
        int t = (x + phase) % period;
        int tri = t < period / 2 ? t : period - t;  // 0 .. period/2
        int h = height * tri / (period / 2);
        int y = baseY - h;
        y -= y % kPixel;
        FillRect(p, x, y, kPixel, kGroundY - y, color);
    }
}

void Ground(Picture& p) {
    Picture brick = MakeBrickTile(0);
    for (int x = 0; x < kW; x += 50) DrawOver(p, brick, x, kGroundY);
}

void Panel(Picture& p, int x, int y, int w, int h, int alpha) {
    const int r = 10;
    Rgba fill = WithAlpha(Pal('V'), alpha);
    Rgba rim = WithAlpha(Pal('U'), 200);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int dx = i < r ? r - i : (i >= w - r ? i - (w - r - 1) : 0);
            int dy = j < r ? r - j : (j >= h - r ? j - (h - r - 1) : 0);
            int d2 = dx * dx + dy * dy;
            if (d2 > r * r) continue;
            bool edge = d2 > (r - 2) * (r - 2) || i < 2 || j < 2 || i >= w - 2 || j >= h - 2;
            BlendPixel(p, x + i, y + j, edge ? rim : fill);
        }
}

// Hard-edged lettering blown up to the sprites' pixel size, shaded from
// `top` to `bottom`, with an ink outline and a drop shadow.
Picture PixelWord(const char* text, int size, int scale, Rgba top, Rgba bottom, Rgba shadow) {
    Picture small = RenderText(kLatinBoldFace, size, text, Pal('w'), false);
    int first = small.h, last = 0;
    for (int y = 0; y < small.h; ++y)
        for (int x = 0; x < small.w; ++x)
            if (GetPixel(small, x, y).a) {
                if (y < first) first = y;
                if (y > last) last = y;
            }
    for (int y = 0; y < small.h; ++y)
        for (int x = 0; x < small.w; ++x)
            if (GetPixel(small, x, y).a) {
                int t = last > first ? (y - first) * 256 / (last - first) : 0;
                SetPixel(small, x, y, Mix(top, bottom, t));
            }
    Picture big = Scaled(small, scale);
    Picture out = NewPicture(big.w + 4 * scale, big.h + 4 * scale, Rgba{0, 0, 0, 0});
    DrawOver(out, big, scale, scale);
    AddOutline(out, Pal('k'), scale);
    AddShadow(out, shadow, scale * 2, scale * 2);
    return out;
}

// Smooth Japanese or English text with a thin ink outline.
Picture Words(const char* face, const char* text, int size, Rgba color) {
    Picture t = RenderText(face, size, text, color, true);
    Picture out = NewPicture(t.w + 6, t.h + 6, Rgba{0, 0, 0, 0});
    DrawOver(out, t, 3, 3);
    AddOutline(out, WithAlpha(Pal('k'), 230), 2);
    return out;
}

void Centered(Picture& dst, const Picture& src, int centreX, int y) { DrawOver(dst, src, centreX - src.w / 2, y); }

Picture Cell(Picture (*strip)(int), int frame) {
    Picture s = strip(0);
    Picture c = NewPicture(50, 50, Rgba{0, 0, 0, 0});
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) SetPixel(c, x, y, GetPixel(s, x + 50 * frame, y));
    return c;
}

void Sparkle(Picture& p, int x, int y, char key, int scale) {
    const char* star[] = {
        "..k..",
        ".kyk.",
        "kyYyk",
        ".kyk.",
        "..k..",
    };
    Picture s = GridPicture(star, 5, 5, "sparkle");
    for (Rgba& c : s.px)
        if (c.a && c.r == Pal('y').r && c.g == Pal('y').g) c = Pal(key);
    DrawOver(p, s, x, y, scale);
}

// The common frame of the message screens: a heading, a line in Japanese
// and one in English saying what happened, a picture, and how to go on.
struct MessageScreen {
    Rgba skyTop, skyBottom;
    const char* heading;
    Rgba headTop, headBottom, headShadow;
    const char* japanese;
    const char* english;
    const char* promptJapanese;
    const char* promptEnglish;
};

Picture DrawMessageScreen(const MessageScreen& m, uint32_t seed) {
    Picture p = Backdrop(m.skyTop, m.skyBottom);
    Stars(p, seed, 70, 330);
    Hills(p, Mix(m.skyBottom, Pal('k'), 140), 520, 60, 300, 40);
    Hills(p, Mix(m.skyBottom, Pal('k'), 200), 540, 40, 220, 130);
    Ground(p);
    Picture heading = PixelWord(m.heading, 40, 3, m.headTop, m.headBottom, m.headShadow);
    if (heading.w > kW - 40) heading = PixelWord(m.heading, 56, 2, m.headTop, m.headBottom, m.headShadow);
    Centered(p, heading, kW / 2, 40);
    Centered(p, Words(kJapaneseFace, m.japanese, 40, Pal('w')), kW / 2, 195);
    Centered(p, Words(kJapaneseFace, m.english, 24, Pal('L')), kW / 2, 248);
    // How to go on, in the middle where the eye lands; the actors stand
    // on the ground at either side.
    Panel(p, 150, 318, 500, 96, 190);
    Centered(p, Words(kJapaneseFace, m.promptJapanese, 26, Pal('Y')), kW / 2, 330);
    Centered(p, Words(kJapaneseFace, m.promptEnglish, 22, Pal('w')), kW / 2, 370);
    return p;
}

const char kRetryJapanese[] = "Zキー（パッドのボタン1）でリトライ";
const char kRetryEnglish[] = "Press Z (or pad button 1) to retry";

// The title's art with its subtitle in one language. The English subtitle
// is shipped as the band that holds it (title1en.png), drawn over this
// picture's band where the game speaks English.
Picture TitleArt(const char* subtitle) {
    Picture p = Backdrop(Rgba{14, 16, 38, 255}, Rgba{62, 36, 84, 255});
    Stars(p, 0x7a11c0deu, 110, 470);
    // The moon, top right, clear of the notice text at the top left.
    for (int y = -30; y <= 30; y += kPixel)
        for (int x = -30; x <= 30; x += kPixel) {
            int d2 = x * x + y * y;
            if (d2 > 30 * 30) continue;
            Rgba c = d2 > 26 * 26 ? Pal('W') : Pal('Y');
            if ((x + 12) * (x + 12) + (y + 6) * (y + 6) < 49 || (x - 10) * (x - 10) + (y - 12) * (y - 12) < 25)
                c = Pal('E');
            FillRect(p, 738 + x, 50 + y, kPixel, kPixel, c);
        }
    Hills(p, Rgba{52, 38, 88, 255}, 500, 80, 360, 0);
    Hills(p, Rgba{34, 26, 62, 255}, 530, 44, 240, 90);
    Ground(p);

    Centered(p, PixelWord("Tovak Action", 46, 2, Pal('Y'), Pal('o'), Pal('P')), kW / 2, 74);
    Picture words = Words(kJapaneseFace, subtitle, 26, Pal('L'));
    if (words.w > kSubtitleBandW || words.h > kSubtitleBandH - (kSubtitleY - kSubtitleBandY))
        Fail("title subtitle: '%s' is %d x %d, wider or taller than its band", subtitle, words.w, words.h);
    Centered(p, words, kW / 2, kSubtitleY);

    // Dark glass where the game writes the menu and the help lines.
    Panel(p, 252, 282, 330, 198, 175);
    Panel(p, 16, 482, 420, 66, 175);

    // The hero on a ledge at the left, foes on the right, facing each other.
    Picture brick = MakeBrickTile(0);
    DrawOver(p, brick, 110, 420);
    DrawOver(p, brick, 160, 420);
    DrawOver(p, Cell(MakePlayerStrip, 0), 110, 320, 2);
    DrawOver(p, Cell(MakeWalkingTurretStrip, 0), 690, 450, 2);
    DrawOver(p, Cell(MakeWalkerStrip, 1), 585, 450, 2);
    Picture stone = MakeStoneTile(0);
    DrawOver(p, stone, 640, 300);
    DrawOver(p, stone, 690, 300);
    DrawOver(p, Cell(MakeTurretStrip, 0), 665, 250);
    Sparkle(p, 60, 250, 'y', kPixel);
    Sparkle(p, 236, 150, 'c', kPixel);
    Sparkle(p, 590, 230, 'm', kPixel);
    return p;
}

}  // namespace

Picture MakeTitleScreen(int) { return TitleArt("Tovakの横スクロールアクション"); }

Picture MakeEnglishSubtitle(int) {
    Picture art = TitleArt("Tovak's Side-Scrolling Action");
    Picture band = NewPicture(kSubtitleBandW, kSubtitleBandH, Rgba{0, 0, 0, 255}, false);
    for (int y = 0; y < band.h; ++y)
        for (int x = 0; x < band.w; ++x) SetPixel(band, x, y, GetPixel(art, kSubtitleBandX + x, kSubtitleBandY + y));
    return band;
}

Picture MakeMissScreen(int) {
    MessageScreen m{Rgba{36, 10, 28, 255}, Rgba{96, 30, 52, 255}, "MISS!", Pal('m'), Pal('r'), Pal('B'),
                    "やられてしまった！", "You were hit!", kRetryJapanese, kRetryEnglish};
    Picture p = DrawMessageScreen(m, 0x5eed0002u);
    // Dazed, with stars round the head; the walker that did it is on the right.
    DrawOver(p, Cell(MakePlayerStrip, 1), 90, 450, 2);
    Sparkle(p, 100, 440, 'y', 2 * kPixel);
    Sparkle(p, 140, 424, 'y', 2 * kPixel);
    Sparkle(p, 182, 442, 'y', 2 * kPixel);
    DrawOver(p, Cell(MakeWalkerStrip, 0), 610, 450, 2);
    return p;
}

Picture MakeHowToPlayScreen(int) {
    Picture p = Backdrop(Rgba{12, 30, 52, 255}, Rgba{30, 70, 96, 255});
    Stars(p, 0x5eed0003u, 50, 200);
    Ground(p);
    Centered(p, PixelWord("HOW TO PLAY", 36, 2, Pal('c'), Pal('u'), Pal('V')), kW / 2, 30);
    Centered(p, Words(kJapaneseFace, "あそびかた", 30, Pal('w')), kW / 2, 118);
    Panel(p, 40, 170, 720, 360, 190);
    const char* lines[][2] = {
        {"←→　左右に移動", "Left / Right: walk"},
        {"↑　ジャンプ", "Up: jump"},
        {"X　弾丸を発射", "X: shoot"},
        {"C　ダッシュ", "C: dash"},
        {"Esc　ステージをやり直す", "Esc: restart the stage"},
    };
    for (int i = 0; i < 5; ++i) {
        DrawOver(p, Words(kJapaneseFace, lines[i][0], 24, Pal('Y')), 70, 190 + i * 44);
        DrawOver(p, Words(kJapaneseFace, lines[i][1], 18, Pal('L')), 72, 190 + i * 44 + 28 - 4);
    }
    // The cast, right column: who to shoot and where to run.
    DrawOver(p, Cell(MakeWalkerStrip, 0), 470, 190);
    DrawOver(p, Cell(MakeTurretStrip, 0), 530, 190);
    DrawOver(p, Cell(MakeWalkingTurretStrip, 0), 590, 190);
    DrawOver(p, Cell(MakeBlockEnemyStrip, 0), 650, 190);
    DrawOver(p, Words(kJapaneseFace, "敵は弾で倒そう", 20, Pal('w')), 470, 250);
    DrawOver(p, MakeGoalTile(0), 560, 330);
    DrawOver(p, MakeGoalTile(0), 560, 380);
    DrawOver(p, Cell(MakePlayerStrip, 1), 490, 380);
    DrawOver(p, Words(kJapaneseFace, "時間内にゴールへ！", 20, Pal('w')), 470, 445);
    DrawOver(p, Words(kJapaneseFace, "Reach the goal in time!", 16, Pal('L')), 470, 475);
    return p;
}

Picture MakeGameOverScreen(int) {
    MessageScreen m{Rgba{8, 6, 14, 255}, Rgba{48, 14, 24, 255}, "GAME OVER", Pal('r'), Pal('R'), Pal('k'),
                    "ゲームオーバー", "Better luck next time!", "また挑戦してね！", "Back to the title to try again"};
    Picture p = DrawMessageScreen(m, 0x5eed0004u);
    Picture fallen = Cell(MakePlayerStrip, 1);
    Picture flipped = fallen;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) SetPixel(flipped, x, y, GetPixel(fallen, x, 49 - y));
    DrawOver(p, flipped, 90, 462, 2);
    DrawOver(p, Cell(MakeWalkingTurretStrip, 1), 610, 450, 2);
    return p;
}

Picture MakeTimeUpScreen(int) {
    MessageScreen m{Rgba{10, 18, 44, 255}, Rgba{34, 54, 110, 255}, "TIME UP!", Pal('Y'), Pal('o'), Pal('U'),
                    "時間切れ！", "You ran out of time.", kRetryJapanese, kRetryEnglish};
    Picture p = DrawMessageScreen(m, 0x5eed0005u);
    DrawOver(p, Cell(MakePlayerStrip, 0), 90, 450, 2);
    DrawOver(p, MakeClockTile(0), 610, 450, 2);
    Sparkle(p, 596, 436, 'y', 2 * kPixel);
    Sparkle(p, 692, 430, 'y', 2 * kPixel);
    return p;
}
