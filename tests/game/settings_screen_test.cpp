// The settings screen, opened with O on the title: every kind of row by
// keyboard, pad and mouse, and what the player chose kept on disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "core/assets.h"
#include "core/game_state.h"
#include "core/texts.h"
#include "fixture_media.h"
#include "harness.h"
#include "platform/platform.h"
#include "profile/settings.h"

namespace {

const int KEY_J = 0x24;
const int KEY_P = 0x19;
const int KEY_ENTER = 0x1C;
const int PAD_A = 0x10;

struct Step {
    std::vector<int> keys;
    int pad;
    int mouseX, mouseY, mouseButtons;
};

// Presentation by presentation: each step let go for two, then held for
// two; after the last, Space starts a game so the title returns.
struct Script {
    std::vector<Step> steps;
    long long start = 0;
    std::vector<std::string> notes;  // each new text of the note line at the foot
    void NoteLine() {
        for (int i = 0; i < FakePresentedDrawCount(); ++i) {
            const FakeDraw* d = FakePresentedDraw(i);
            if (d->y != 582 || d->x != 80 || !d->text[0]) continue;
            if (notes.empty() || notes.back() != d->text) notes.push_back(d->text);
        }
    }
    static void Hook(long long now, void* self) {
        Script& s = *static_cast<Script*>(self);
        s.NoteLine();
        long long tick = now - s.start;
        FakeReleaseAllKeys();
        FakeSetPadButtons(0);
        FakeSetMouse(-1, -1, 0);
        long long i = (tick - 1) / 4;
        if ((tick - 1) % 4 < 2) return;
        if (i >= static_cast<long long>(s.steps.size())) {
            FakeSetKey(KEY_SPACE, 1);
            return;
        }
        const Step& step = s.steps[i];
        for (int k : step.keys) FakeSetKey(k, 1);
        FakeSetPadButtons(step.pad);
        FakeSetMouse(step.mouseX, step.mouseY, step.mouseButtons);
    }
};

Step Key(int k) { return Step{{k}, 0, -1, -1, 0}; }
Step Pad(int bits) { return Step{{}, bits, -1, -1, 0}; }
// The settings rows are 30 px apart from y 100; keys at x 330, pads at 520.
Step Click(int row, int column, int buttons = 1) {
    return Step{{}, 0, column == 0 ? 340 : 530, 125 + 30 * row, buttons};
}
std::vector<Step> Downs(int n) { return std::vector<Step>(n, Key(KEY_DOWN)); }

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class SettingsScreen : public FixtureGame {
protected:
    Script script;
    std::string config;

    void SetUp() override {
        FixtureGame::SetUp();
        config = folder + "/settings-screen-config";
        std::string cmd = "rm -rf '" + config + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        SetPlayerFolders(config.c_str(), (config + "-data").c_str());
        ASSERT_EQ(GameStartUp(), 0);
        FakeSetTickHook(Script::Hook, &script);
    }
    void TearDown() override {
        FakeSetTickHook(nullptr, nullptr);
        SetPlayerFolders(nullptr, nullptr);
    }
    // O on the title, the steps, Escape back, then Space.
    void Visit(std::vector<Step> steps) {
        script.steps = Join({{Key(KEY_O)}, steps, {Key(KEY_ESCAPE)}});
        script.start = FakeTicks();
        GameState.scene = SCENE_TITLE;
        ASSERT_EQ(GameFramePass(), 0);
        ASSERT_EQ(GameState.scene, SCENE_PLAY) << "back on the title, Space started a game";
    }
    bool NoteSeen(const std::string& text) const {
        for (const std::string& n : script.notes)
            if (n == text) return true;
        return false;
    }
    std::string Notes() const {
        std::string all;
        for (const std::string& n : script.notes) all += "\n  " + n;
        return all;
    }
    std::string Saved() {
        std::ifstream in(config + "/settings.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SettingsScreen, EnterThenAKeyBindsItAndTheFileHoldsIt) {
    Visit(Join({Downs(2), {Key(KEY_ENTER), Key(KEY_J)}}));
    EXPECT_EQ(Settings.bindings.keys[INPUT_JUMP], KEY_J);
    HoldKeys({KEY_J});
    EXPECT_EQ(ReadPad(PAD_KEYBOARD_AND_PAD1), PAD_UP) << "at once, in the game that follows";
    EXPECT_NE(Saved().find("key.jump = J\n"), std::string::npos) << Saved();
}

TEST_F(SettingsScreen, AClickOnAPadCellThenAButtonBindsTheButton) {
    Visit({Click(INPUT_FIRE, 1), Pad(PAD_A << 9)});
    EXPECT_EQ(Settings.bindings.pad[INPUT_FIRE], 9);
    EXPECT_EQ(Settings.bindings.keys[INPUT_FIRE], KEY_X) << "the key stays";
}

TEST_F(SettingsScreen, ThePadMovesToTheDashPadCellAndBindsAButton) {
    Visit({Pad(PAD_DOWN), Pad(PAD_DOWN), Pad(PAD_DOWN), Pad(PAD_RIGHT), Pad(PAD_A), Pad(PAD_A << 7)});
    EXPECT_EQ(Settings.bindings.pad[INPUT_DASH], 7);
}

TEST_F(SettingsScreen, VolumesStepByTensWithinZeroToAHundred) {
    Visit(Join({Downs(INPUT_COUNT), {Key(KEY_RIGHT), Key(KEY_LEFT), Key(KEY_LEFT), Key(KEY_LEFT),
                                     Click(INPUT_COUNT + 1, 0, 2)}}));
    EXPECT_EQ(Settings.musicVolume, 70) << "100 stays at the top, then three steps down";
    EXPECT_EQ(Settings.effectsVolume, 90) << "a right click steps down";
    EXPECT_EQ(FakeSoundVolume(Assets.musicSound), 70) << "heard at once";
}

TEST_F(SettingsScreen, StartPictureAndResetToDefaults) {
    Visit(Join({Downs(INPUT_COUNT + 2), {Key(KEY_RIGHT), Key(KEY_DOWN), Key(KEY_ENTER)}}));
    EXPECT_EQ(Settings.startMode, START_WINDOW);
    EXPECT_EQ(Settings.wholePixels, 1);
    EXPECT_NE(Saved().find("start = window\n"), std::string::npos) << Saved();
    Visit({Key(KEY_UP), Key(KEY_UP), Key(KEY_ENTER)});  // up from the first row wraps to Back, then Reset
    SettingsRecord defaults;
    DefaultSettings(&defaults);
    EXPECT_EQ(memcmp(&Settings, &defaults, sizeof defaults), 0);
    EXPECT_NE(Saved().find("start = ask\n"), std::string::npos) << Saved();
}

// The Language row, below Picture: the other language at once, on this
// very screen, kept in the file and read back at the next start.
TEST_F(SettingsScreen, TheLanguageRowChangesAtOnceAndIsKept) {
    ASSERT_EQ(CurrentLanguage(), LANGUAGE_JA);
    Visit(Join({Downs(INPUT_COUNT + 4), {Key(KEY_RIGHT)}}));
    EXPECT_EQ(CurrentLanguage(), LANGUAGE_EN);
    EXPECT_NE(Saved().find("language = en\n"), std::string::npos) << Saved();
    LoadSettings();
    EXPECT_EQ(CurrentLanguage(), LANGUAGE_EN) << "after a restart";
    Visit(Join({Downs(INPUT_COUNT + 4), {Key(KEY_LEFT)}}));
    EXPECT_EQ(CurrentLanguage(), LANGUAGE_JA);
    EXPECT_NE(Saved().find("language = ja\n"), std::string::npos) << Saved();
    Settings.language = LANGUAGE_AUTO;
    ApplySettings();
}

// A key awaited takes whatever is pressed next, the screen's own Escape
// and the pause key too: the input that had it gets the old key, and the
// note says so. The screen stays open (Escape leaves it only afterwards).
TEST_F(SettingsScreen, AKeyThatIsTakenSwapsAndTheNoteSaysWithWhat) {
    EnglishForTest english;  // the notes and lines below are the English ones
    const struct {
        const char* what;
        int input, key, other, otherGets;
        const char* note;
        const char* line;
    } cases[] = {
        {"Z for Jump", INPUT_JUMP, KEY_Z, INPUT_RETRY, KEY_UP, "Z was on Retry: the two swapped.", "key.retry = Up\n"},
        {"Escape for Jump", INPUT_JUMP, KEY_ESCAPE, INPUT_RESTART, KEY_UP, "Escape was on Restart: the two swapped.",
         "key.restart = Up\n"},
        {"P for Fire", INPUT_FIRE, KEY_P, INPUT_PAUSE, KEY_X, "P was on Pause: the two swapped.", "key.pause = X\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRecord defaults;
        DefaultSettings(&defaults);
        Settings = defaults;
        ApplySettings();
        script.notes.clear();
        Visit(Join({Downs(c.input), {Key(KEY_ENTER), Key(c.key)}}));
        EXPECT_EQ(Settings.bindings.keys[c.input], c.key);
        EXPECT_EQ(Settings.bindings.keys[c.other], c.otherGets);
        EXPECT_TRUE(NoteSeen(c.note)) << Notes();
        EXPECT_NE(Saved().find(c.line), std::string::npos) << Saved();
    }
}

TEST_F(SettingsScreen, AWaitCancelledOrRunOutLeavesTheBindingAsItWas) {
    EnglishForTest english;  // the notes and lines below are the English ones
    // The pad's cell: a key cancels.
    Visit({Click(INPUT_FIRE, 1), Key(KEY_J)});
    EXPECT_EQ(Settings.bindings.pad[INPUT_FIRE], 1);
    EXPECT_EQ(Settings.bindings.keys[INPUT_FIRE], KEY_X);
    EXPECT_TRUE(NoteSeen("Left as it was.")) << Notes();
    // The key's cell: nothing pressed for over five seconds.
    script.notes.clear();
    Visit(Join({Downs(INPUT_JUMP), {Key(KEY_ENTER)}, std::vector<Step>(160, Step{{}, 0, -1, -1, 0})}));
    EXPECT_EQ(Settings.bindings.keys[INPUT_JUMP], KEY_UP);
    EXPECT_TRUE(NoteSeen("Press a key for Jump.")) << Notes();
    EXPECT_TRUE(NoteSeen("Nothing pressed: left as it was.")) << Notes();
    EXPECT_EQ(Saved(), "") << "nothing changed, nothing written";
    // Four and two-thirds seconds are still within the wait (five).
    script.notes.clear();
    Visit(Join({Downs(INPUT_JUMP), {Key(KEY_ENTER)}, std::vector<Step>(70, Step{{}, 0, -1, -1, 0}), {Key(KEY_J)}}));
    EXPECT_EQ(Settings.bindings.keys[INPUT_JUMP], KEY_J);
    EXPECT_TRUE(NoteSeen("Jump is now J.")) << Notes();
}

TEST_F(SettingsScreen, AChangeThatCannotBeSavedSaysSoAndStillTakesEffect) {
    EnglishForTest english;  // the notes and lines below are the English ones
    std::string blocker = config + "-blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    SetPlayerFolders((blocker + "/config").c_str(), (blocker + "/data").c_str());
    testing::internal::CaptureStderr();
    Visit(Join({Downs(INPUT_COUNT), {Key(KEY_LEFT)}}));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Settings.musicVolume, 90) << "in effect for this game";
    EXPECT_EQ(FakeSoundVolume(Assets.musicSound), 90);
    bool told = false;
    for (const std::string& n : script.notes) told = told || n.rfind("Not saved: ", 0) == 0;
    EXPECT_TRUE(told) << Notes();
    EXPECT_NE(err.find("tovak-action: the settings were not saved: "), std::string::npos) << err;
}

}  // namespace
