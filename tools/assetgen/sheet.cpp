/*
 * Builds two mock game screens from the pictures it is given and writes them, together with those
 * pictures, as one PNG. WriteSheet composes the mocks and puts them ahead of the items, then works
 * out a place for each entry, and only then allocates the sheet, since its height depends on the
 * finished layout. The drawing pass walks the same list with the same index, so places and entries
 * must stay in step. The mocks look up their art by file name, and a missing name ends in Fail.
 */
#include "sheet.h"

#include <algorithm>

#include "fail.h"
#include "palette.h"
#include "png_out.h"
#include "text.h"

namespace {

constexpr int kSheetWidth = 2480;
constexpr int kGap = 16;
constexpr int kLabel = 18;

// Returns a reference into items, so the vector must stay unchanged while it is in use. The first
// match wins if a name occurs twice.
const Picture& Find(const std::vector<SheetItem>& items, const char* file) {
    for (const SheetItem& it : items)
        if (it.file == file) return it.picture;
    Fail("sheet: no picture %s", file);
}

void Checker(Picture& p, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Squares are 8 pixels wide and counted from the rectangle's own corner, so the top
            // left one is dark wherever it lands; i = 8, j = 0 gives 1 + 0, odd, hence light.
            bool dark = ((i / 8) + (j / 8)) % 2 == 0;
            SetPixel(p, x + i, y + j, dark ? Rgba{90, 90, 96, 255} : Rgba{120, 120, 128, 255});
        }
}

// The game's default font for the HUD and the menu: hard-edged, 20 px.
Picture GameText(const char* text) { return RenderText(kJapaneseMonoFace, 20, text, Pal('w'), false); }
// The title's own fonts: smooth.
Picture TitleText(const char* text, int size) { return RenderText(kJapaneseFace, size, text, Pal('w'), true); }

// One play frame the way the world frame and the HUD draw it.
Picture MockPlay(const std::vector<SheetItem>& items) {
    // Each character is a 50-pixel cell and must be a key in the tiles table, or nothing is drawn
    // there.
    static const char* map[12] = {
        "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
        "0000000000000000", "0000000000000020", "0000000033300020", "0001110000000020",
        "0000000000004020", "0000000000003020", "1111111111111111", "1111111111111111",
    };
    const struct {
        char key;
        const char* file;
    } tiles[] = {{'0', "back.png"}, {'1', "block1.png"}, {'2', "goal.png"}, {'3', "block2.png"}, {'4', "clock.png"}};
    Picture p = NewPicture(800, 600, Rgba{0, 0, 0, 255}, false);
    const int shift = -20;  // a scrolled camera, as most frames have
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 16; ++c)
            for (const auto& t : tiles)
                if (map[r][c] == t.key) DrawOver(p, Find(items, t.file), shift + c * 50, r * 50);
    // Cuts one 50 by 50 frame out of a horizontal strip: frame 1 reads source columns 50 to 99.
    auto cell = [&](const char* file, int frame, int x, int y) {
        const Picture& s = Find(items, file);
        Picture c = NewPicture(50, 50, Rgba{0, 0, 0, 0});
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 50; ++i) SetPixel(c, i, j, GetPixel(s, i + 50 * frame, j));
        DrawOver(p, c, x, y);
    };
    DrawOver(p, Find(items, "gun2.png"), 140, 450);
    DrawOver(p, Find(items, "gun2.png"), 260, 450);
    cell("chara01.png", 0, 100, 450);
    cell("chara02.png", 1, 330, 450);
    cell("chara03.png", 0, 480, 450);
    DrawOver(p, Find(items, "gun1.png"), 420, 450);
    cell("chara04.png", 0, 430, 250);
    cell("block3.png", 0, 130, 300);
    cell("chara02.png", 0, 230, 300);
    // The overlay comes after the map and the figures because later draws cover earlier ones.
    DrawOver(p, Find(items, "up.png"), 0, 0);
    DrawOver(p, GameText("Time : 7"), 20, 7);
    DrawOver(p, GameText("PlayerHP : "), 20, 27);
    DrawOver(p, GameText("Score : 12"), 200, 7);
    DrawOver(p, Find(items, "life3.png"), 115, 25);
    DrawOver(p, Find(items, "time7.png"), 350, 200);
    return p;
}

Picture MockTitle(const std::vector<SheetItem>& items) {
    Picture p = Find(items, "title1.png");
    const char* entries[4] = {"Easy mode（簡単）", "Nomal mode（普通）", "Hard mode（難しい）", "Very Hard mode（神級）"};
    // The first entry sits 20 pixels further right than the rest, beside the arrow; rows run from
    // 300 to 450.
    for (int i = 0; i < 4; ++i) DrawOver(p, GameText(entries[i]), i == 0 ? 300 : 280, 300 + 50 * i);
    DrawOver(p, Find(items, "arrow.png"), 270, 295);
    DrawOver(p, TitleText("お知らせ：色々仕様変更しました。詳しくはHPにて。", 20), 10, 10);
    DrawOver(p, TitleText("Ver.1.8", 20), 10, 40);
    DrawOver(p, TitleText("↑↓キーで切り替え、スペースキーでモード決定", 15), 30, 485);
    DrawOver(p, TitleText("←→ボタンで左右に移動、Cキーでダッシュ", 15), 30, 505);
    DrawOver(p, TitleText("↑ボタンでジャンプ、Xキーで弾丸発射", 15), 30, 525);
    return p;
}

}  // namespace

bool WriteSheet(const std::vector<SheetItem>& items, const char* path) {
    // The mock screens first: they are what a player sees.
    std::vector<SheetItem> all;
    all.push_back(SheetItem{"mock: play frame", MockPlay(items)});
    all.push_back(SheetItem{"mock: title with menu", MockTitle(items)});
    all.insert(all.end(), items.begin(), items.end());

    // Lay the entries out in rows, left to right.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const SheetItem& it : all) {
        // True only for names that start with "mock", since rfind may match at position 0 alone.
        // The drawing loop repeats this test, and both must agree or pictures would overrun their
        // places.
        const bool mock = it.file.rfind("mock", 0) == 0;
        // Room for the picture, a gap and its double: 50 pixels wide takes 150 + 16 = 166.
        int w = mock ? it.picture.w : it.picture.w * 3 + kGap;
        int h = kLabel + (mock ? it.picture.h : it.picture.h * 2);
        // An entry too wide for the sheet stays put if it already starts a row, as wrapping would
        // gain nothing.
        if (x + w > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back(Place{x, y});
        x += w + kGap * 2;
        rowHeight = std::max(rowHeight, h);
    }
    // The last row's height has not been added to y yet.
    Picture sheet = NewPicture(kSheetWidth, y + rowHeight + kGap, Rgba{36, 36, 44, 255}, false);
    for (size_t i = 0; i < all.size(); ++i) {
        const SheetItem& it = all[i];
        const Picture& pic = it.picture;
        const bool mock = it.file.rfind("mock", 0) == 0;
        int px = places[i].x, py = places[i].y;
        DrawOver(sheet, RenderText(kLatinFace, 13, it.file.c_str(), Pal('W'), true), px, py);
        py += kLabel;
        Checker(sheet, px, py, pic.w, pic.h);
        DrawOver(sheet, pic, px, py);
        if (!mock) {
            Checker(sheet, px + pic.w + kGap, py, pic.w * 2, pic.h * 2);
            DrawOver(sheet, pic, px + pic.w + kGap, py, 2);
        }
    }
    return WritePng(sheet, path);
}
