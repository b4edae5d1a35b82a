// The attempt recorded as it is played: kept when the game ends in the
// middle of it, as a quit.
#include <gtest/gtest.h>

#include "app/game_main.h"
#include "fixture_media.h"
#include "harness.h"
#include "modes/runs.h"
#include "platform/platform.h"

namespace {

int endedOutcome = -1;
int endedPasses = 0;
int endedCount = 0;

void Ended(const RunRecord* run) {
    endedOutcome = run->outcome;
    endedPasses = run->passCount;
    ++endedCount;
}

TEST(RecordedAttempts, OneGoingOnWhenTheWindowClosesIsKeptAsAQuit) {
    ResetWorld(RepoDataFolder());
    SetRunEndedHook(Ended);
    SetKeyScript([](long long tick) -> std::vector<int> {
        if (tick < 4) return {KEY_SPACE};
        return {KEY_RIGHT};
    });
    FakeCloseAtTick(200);
    EXPECT_EQ(GameMain(WINDOW_MODE_WINDOWED), 0);
    ClearKeyScript();
    EXPECT_EQ(endedCount, 1);
    EXPECT_EQ(endedOutcome, OUTCOME_QUIT);
    EXPECT_GT(endedPasses, 90);
    SetRunEndedHook(nullptr);
}

}  // namespace
