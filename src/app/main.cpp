// The real game's entry point: the command line, the SDL platform, the data
// folder found the way an installed game expects, then the game's whole
// life.
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <string>

#include "app/game_main.h"
#include "core/assists.h"
#include "core/input_limits.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "modes/seed_stage.h"
#include "world/stage_alone.h"
#include "world/stage_gen.h"

#ifndef TOVAK_VERSION
#error "TOVAK_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace {

const char USAGE[] =
    "usage: tovak-action [--windowed | --fullscreen] [--lang ja|en] [--stage FILE] [--assist LIST]\n"
    "                    [--daily [YYYY-MM-DD] | --seed N] [--replay FILE] | --help | --version\n";

// The manual page says the same at more length; keep the two in step.
const char HELP[] =
    "Tovak Action " TOVAK_VERSION ": a 2D side-scrolling action game. Run right through\n"
    "ten stages and reach each goal before its 200-second timer runs out.\n"
    "\n"
    "The game speaks Japanese where the locale (LC_ALL, LC_MESSAGES, LANG) is\n"
    "Japanese, C, POSIX or unset, and English under any other; the Language\n"
    "row of the settings overrides it, and so does --lang for one run.\n"
    "  --lang ja|en  this run in Japanese (ja) or English (en)\n"
    "\n"
    "At start-up the game asks whether to run in a window (\"起動オプション\");\n"
    "no starts it full screen, after a notice that Alt+F4 quits (\"終了方法\").\n"
    "  --windowed    answer yes in advance: an 800x600 window\n"
    "  --fullscreen  answer no in advance: full screen, after the notice\n"
    "  --stage FILE  play that stage file alone, in stage 1's place: its clear\n"
    "                ends the game; its records and runs are kept under the\n"
    "                file's SHA-256. A file that is not a stage is refused\n"
    "                (exit status 2) with the first fault and where it is\n"
    "  --daily [YYYY-MM-DD]  play the stage of a day (today, by the UTC date,\n"
    "                when none is given) alone, as --stage plays a file: made\n"
    "                from the date and proven clearable before it is shown,\n"
    "                with the machine's clear to beat. D on the title plays\n"
    "                today's\n"
    "  --seed N      the same for the stage of seed N (0 to 4294967295)\n"
    "  --assist LIST play this run with assists, over the settings' (comma-\n"
    "                separated): speed=50..100 (percent, in tens: a slower\n"
    "                game), no-enemy-miss (touching an enemy or a shot is no\n"
    "                miss), no-time-limit. Assisted records are kept apart\n"
    "  --replay FILE show a recorded run (P pauses, F held plays it fast,\n"
    "                Escape ends it); exit status 1 if it parts from the game,\n"
    "                3 if it was stopped before its end\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "\n"
    "Controls: Left/Right move, C dash, Up jump, X fire. Title: Up/Down choose\n"
    "the difficulty, Space starts. Retry screen: Z. Escape restarts the stage.\n"
    "Alt+Enter toggles full screen; Alt+F4 or closing the window quits. A game\n"
    "pad works too.\n"
    "\n"
    "P (or the pad's Start) pauses play: resume, restart the stage, settings,\n"
    "back to the title, quit. O (or the pad's Back) on the title opens the\n"
    "settings: keys and pad buttons for each control, music and effects\n"
    "volume, the start-up answer, the picture (fill the screen, or whole\n"
    "pixels only) and the language. They are kept in\n"
    "$XDG_CONFIG_HOME/tovak-action/settings.ini (~/.config/tovak-action/ when\n"
    "unset), a text file that can be edited.\n"
    "\n"
    "R (or the pad's Start) on the title, or Records in the pause menu, shows\n"
    "your best time for each stage beside the machine's (the stage prover's\n"
    "clear) and your best whole game on each difficulty; any of their runs can\n"
    "be watched from there. Enter on a stage starts time attack: that stage\n"
    "alone, timed to the hundredth, with a ghost of your best run or the\n"
    "machine's beside you (Left/Right choose it); Escape starts a fresh\n"
    "attempt. Records and their runs are kept in\n"
    "$XDG_DATA_HOME/tovak-action/ (~/.local/share/tovak-action/ when unset).\n"
    "\n"
    "Files: media/, MapData/ and runs/ (the machine's runs), from the working\n"
    "directory, else beside the program, else the installed data folder\n"
    "(../share/tovak-action).\n"
    "Exit status: 0 after a normal end, 255 when start-up fails (a missing\n"
    "or damaged data file, no display), 2 for a bad argument.\n";

// An option that takes no value. A row either gives an answer in windowMode or has a text to
// print; options with a value are handled one by one in main.
struct OptionRow {
    const char* name;
    int windowMode;  // the answer it gives, or WINDOW_MODE_ASK for none
    const char* text;  // printed and exit 0, when set
};

const OptionRow kOptions[] = {
    {"--windowed", WINDOW_MODE_WINDOWED, nullptr},
    {"--fullscreen", WINDOW_MODE_FULL_SCREEN, nullptr},
    {"--help", WINDOW_MODE_ASK, HELP},
    {"--version", WINDOW_MODE_ASK, "tovak-action " TOVAK_VERSION "\n"},
};

// Prints the reason and then the usage, and returns the exit status for a bad argument, so main
// can return the call itself.
int BadArgument(const char* arg, const char* why) {
    fprintf(stderr, "tovak-action: %s: %s\n%s", arg, why, USAGE);
    return 2;
}

// A file chosen on the command line: read whole, or why not.
bool ReadWholeFile(const char* path, size_t maxBytes, const char* tooLong, std::string* text) {
    // Binary mode keeps the bytes as they are, which matters because a stage file is identified by
    // its hash. The caller passes an empty string, since the loop appends to it and measures its
    // whole size.
    FILE* f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "tovak-action: %s: %s\n", path, strerror(errno));
        return false;
    }
    // Reading stops once the text is past maxBytes, so a huge or endless file costs at most one
    // buffer above the limit. The size is compared again after the loop to tell a file that is too
    // long from one that fits exactly.
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && text->size() <= maxBytes) text->append(buf, n);
    // Asked before fclose, after which the stream can no longer be used.
    bool bad = ferror(f) != 0;
    fclose(f);
    if (bad || text->size() > maxBytes) {
        fprintf(stderr, "tovak-action: %s: %s\n", path, bad ? "cannot be read" : tooLong);
        return false;
    }
    return true;
}

// The stage file played alone: read, checked as stagecheck checks the
// ten, and kept in memory, so nothing reads the path again.
bool TakeStageFile(const char* path) {
    std::string bytes;
    if (!ReadWholeFile(path, STAGE_FILE_MAX_BYTES, STAGE_FILE_TOO_LONG, &bytes))
        return false;
    // An empty answer means the stage was accepted; otherwise it holds the first fault, printed
    // behind the path.
    std::string why = SetAloneStage(bytes.data(), static_cast<int>(bytes.size()));
    if (!why.empty()) {
        fprintf(stderr, "tovak-action: %s: %s\n", path, why.c_str());
        return false;
    }
    return true;
}

// The stage of a seed, made and proven before the window opens; a line on
// stderr says how it goes.
bool TakeSeedStage(uint64_t seed, const char* seedText) {
    // The maker is started, polled until it leaves state 0, asked for its stage and its run, and
    // stopped only after both have been copied out and used.
    if (StartStageMaker(seedText) != 0) {
        fprintf(stderr, "tovak-action: %s\n", PlatformError());
        return false;
    }
    // The last line printed is remembered, so a poll that brings no news prints nothing and stderr
    // gets one line for each change.
    char line[200], shown[200] = "";
    int state;
    // 0 means still working, a negative state means failed, and a positive one means done. In each
    // case line holds the text to show for it.
    while ((state = PollStageMaker(line, sizeof line)) == 0) {
        if (strcmp(line, shown) != 0) {
            fprintf(stderr, "tovak-action: %s\n", line);
            snprintf(shown, sizeof shown, "%s", line);
        }
        // 20 ms between polls: at most about 50 a second, instead of a loop that keeps a processor
        // busy.
        usleep(20000);
    }
    if (state < 0) {
        fprintf(stderr, "tovak-action: %s: %s\n", seedText, line);
        return false;
    }
    // Static because the run buffer alone is 1 << 19 = 524288 bytes, a heavy load for the stack.
    // One byte more than the largest stage leaves room for a terminator.
    static char stage[GENERATED_STAGE_BYTES + 1], run[1 << 19];
    int n = StageMakerStage(stage, sizeof stage);
    int r = StageMakerRun(run, sizeof run);
    char why[200] = "";
    // A negative length stops the chain before BeginSeedStage sees it. The reason is then still
    // empty, and the message below falls back on the platform's error.
    bool ok = n >= 0 && r >= 0 && BeginSeedStage(seed, stage, n, run, r, 0, why, sizeof why) == 0;
    if (!ok) fprintf(stderr, "tovak-action: %s: %s\n", seedText, why[0] ? why : PlatformError());
    StopStageMaker();
    // The loop prints only while the maker is working, so its closing line, still in the buffer,
    // is printed here once the stage has been taken.
    if (ok) fprintf(stderr, "tovak-action: %s\n", line);
    return ok;
}

}  // namespace

// Arguments are read from left to right and the first bad one ends the program with status 2,
// before any folder is looked for or stage made. After the loop come the folders, then the stage,
// then either the replay or the game, since both of these play on the stage set before them.
int main(int argc, char** argv) {
    EndOnQuitSignals();
    int windowMode = WINDOW_MODE_ASK;
    const char* replay = nullptr;
    const char* stage = nullptr;
    const char* seedText = nullptr;
    // Declared outside the loop because seedText may point into it until the stage is made.
    char today[16];
    uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--daily") == 0 || strcmp(argv[i], "--seed") == 0) {
            // seedText doubles as the mark that a day or seed was given, so a second one is
            // refused even when it is the same.
            if (seedText) return BadArgument(argv[i], "one stage of a day or seed at a time");
            // The third character tells the two names apart: 'd' in --daily, 's' in --seed.
            bool daily = argv[i][2] == 'd';
            // The date is optional: with nothing after it, or another option, as in "--daily
            // --windowed", today is meant. Any other word is taken as the date and must pass the
            // check below.
            if (daily && (i + 1 >= argc || strncmp(argv[i + 1], "--", 2) == 0)) {
                int y, m, d;
                DateOfTime(WallClockSeconds(), &y, &m, &d);
                // Written in the form a typed date has, so both go through the same parsing and
                // the same seed is made for the same day.
                snprintf(today, sizeof today, "%04d-%02d-%02d", y, m % 100, d % 100);
                seedText = today;
            } else if (i + 1 >= argc) {
                return BadArgument(argv[i], "needs a seed, 0 to 4294967295");
            } else {
                seedText = argv[++i];
            }
            int y, m, d;
            if (daily && ParseDayDate(seedText, &y, &m, &d) != 0)
                return BadArgument(seedText, "is not a date YYYY-MM-DD");
            if (daily) seed = DaySeed(y, m, d);
            else if (ParsePlayerSeed(seedText, &seed) != 0)
                return BadArgument(seedText, "is not a seed (0 to 4294967295)");
            continue;
        }
        if (strcmp(argv[i], "--stage") == 0) {
            if (i + 1 >= argc) return BadArgument(argv[i], "needs a stage file");
            stage = argv[++i];
            continue;
        }
        if (strcmp(argv[i], "--assist") == 0) {
            if (i + 1 >= argc) return BadArgument(argv[i], "needs a list of assists");
            AssistRecord assists;
            char why[160];
            // The option is named literally because i has already moved on to its list.
            if (ParseAssists(argv[++i], &assists, why, sizeof why) != 0) return BadArgument("--assist", why);
            OverrideAssists(assists);
            continue;
        }
        if (strcmp(argv[i], "--lang") == 0) {
            if (i + 1 >= argc) return BadArgument(argv[i], "needs a language, ja or en");
            int language = LanguageByName(argv[++i]);
            // After the step above, argv[i] is the word typed as the language, so the message
            // names that and not the option.
            if (language < 0) return BadArgument(argv[i], "is not a language of the game (ja or en)");
            SetLanguageForRun(language);
            continue;
        }
        if (strcmp(argv[i], "--replay") == 0) {
            if (i + 1 >= argc) return BadArgument(argv[i], "needs a run file");
            replay = argv[++i];
            continue;
        }
        // Options with a value have all been tried by now; what is left must match a table row
        // exactly or is unknown.
        const OptionRow* row = nullptr;
        for (const OptionRow& r : kOptions)
            if (strcmp(argv[i], r.name) == 0) row = &r;
        if (!row) return BadArgument(argv[i], "unknown argument");
        // Ends the program at once, so arguments after --help or --version are not checked, while
        // a bad one before them has already been refused.
        if (row->text) {
            fputs(row->text, stdout);
            return 0;
        }
        // Rows without an answer have returned above, so this row gives one. Repeating the same
        // option is accepted; only the opposite answer is refused.
        if (windowMode != WINDOW_MODE_ASK && windowMode != row->windowMode)
            return BadArgument(argv[i], "--windowed and --fullscreen are two answers to one question");
        windowMode = row->windowMode;
    }
    FindDataFolder(argv[0]);
    FindPlayerFolders();
    // Checked after the loop, so the order in which the two options were typed makes no
    // difference.
    if (stage && seedText) return BadArgument("--stage", "plays a file: --daily and --seed make a stage of their own");
    if (stage && !TakeStageFile(stage)) return 2;
    // Where the maker needs presented frames, the seed is only noted here and GameMain makes the
    // stage once its window shows. Elsewhere it is made now, and a failure gives 255, the status a
    // failed start-up also ends with.
    if (seedText && StageMakerNeedsFrames()) MakeSeedStageAtStart(seed);
    else if (seedText && !TakeSeedStage(seed, seedText)) return 255;
    // A replay returns before the run keeper is installed below, so watching a run does not
    // replace the player's last-run.txt. The text stays alive here for the whole call.
    if (replay) {
        std::string text;
        if (!ReadWholeFile(replay, RUN_FILE_MAX_BYTES, RUN_FILE_TOO_LONG, &text)) return 2;
        return GameReplayMain(windowMode, replay, text.data(), static_cast<int>(text.size()));
    }
    // The hook has to be in place before the first attempt can end, or that run would not be kept.
    KeepPlayersRuns();
    StartPlayerFileWriter();
    return GameMain(windowMode);
}
