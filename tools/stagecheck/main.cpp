// stagecheck: lints stage files and proves each one can be cleared, for
// several turret phases, by searching over the real game code.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input_limits.h"
#include "stagecheck/figures.h"
#include "world/stage_lint.h"
#include "stagecheck/prover.h"
#include "stagecheck/verdict.h"
#include "stagecheck/daily.h"
#include "world/stage_gen.h"

namespace {

const char* const USAGE =
    "usage: stagecheck [--data DIR] [--solutions DIR] [--phases K] [--budget N] [--jobs N]\n"
    "                  [--report] [FILE ...]\n"
    "       stagecheck [--data DIR] --generate DATE|SEED --out FILE [--run FILE]\n"
    "       stagecheck [--data DIR] --daily-report FROM TO\n"
    "  no FILE: the ten stages in DIR/MapData (DIR: the working directory)\n"
    "  --report: also a table of each stage's figures and clear times\n";

const char* const HELP =
    "Lints stage files and proves each can be cleared without a miss, by searching\n"
    "over held keys with the real game code, for K turret phases (300 frames\n"
    "apart divided by K).\n"
    "  --data DIR       the folder holding media/ and MapData/\n"
    "  --solutions DIR  write each clear as a tovak-sim input script, its first line\n"
    "                   giving the options that replay it\n"
    "  --phases K       turret phases to prove (default 3)\n"
    "  --budget N       search budget per proof\n"
    "  --jobs N         proofs run side by side\n"
    "  --generate DATE|SEED  make the stage of a day (YYYY-MM-DD, UTC) or of a\n"
    "                   seed (0 to 4294967295), proven at three turret phases,\n"
    "                   and write it to --out FILE; --run FILE writes the\n"
    "                   machine's clear at phase 0 as a run file\n"
    "  --daily-report FROM TO  a table of the stages of every day from FROM to TO\n"
    "Exit status: 0 every stage proven, 1 a lint error or no clear found, 2 a bad\n"
    "option.\n";

const int TURRET_PERIOD = 300;

struct Settings {
    std::string dataDir = ".";
    std::string solutionsDir;
    int phases = 3;
    int jobs = 0;  // 0: one per processor
    bool report = false;
    ProofLimits limits;
    std::vector<std::string> files;
    std::string generate;     // a date or seed
    std::string out, run;     // where --generate writes
    std::string reportFrom, reportTo;
};

struct StageFile {
    std::string name;      // file name, as printed
    std::string path;
    std::string lintWhy;   // "" when it passed
    SimOptions sim;        // data folder and stage number that play it
    std::string tempData;  // a folder made for it, removed at the end
    StageFigures figures;  // counted once the lint has passed
};

struct Job {
    int stage;   // index into the stage list
    int phase;   // initial frame counter
};

struct Outcome {
    bool ok = false;
    long long passes = 0;
    std::string line;
};

int BadUsage(const std::string& why) {
    fprintf(stderr, "stagecheck: %s\n%s", why.c_str(), USAGE);
    return 2;
}

bool ParseCount(const char* text, long long low, long long high, long long* out) {
    if (!*text || strlen(text) > 12) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    *out = strtoll(text, nullptr, 10);
    return *out >= low && *out <= high;
}

std::string ParseCommandLine(int argc, char** argv, Settings* s) {
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt.size() < 2 || opt.compare(0, 2, "--") != 0) {
            s->files.push_back(opt);
            continue;
        }
        if (opt == "--report") {
            s->report = true;
            continue;
        }
        if (opt == "--daily-report") {
            if (i + 2 >= argc) return "--daily-report needs two dates";
            s->reportFrom = argv[++i];
            s->reportTo = argv[++i];
            continue;
        }
        if (opt != "--data" && opt != "--solutions" && opt != "--phases" && opt != "--budget" &&
            opt != "--jobs" && opt != "--generate" && opt != "--out" && opt != "--run")
            return "unknown option '" + opt + "'";
        if (i + 1 >= argc) return opt + " needs a value";
        const char* value = argv[++i];
        long long n = 0;
        if (opt == "--generate") {
            s->generate = value;
        } else if (opt == "--out") {
            s->out = value;
        } else if (opt == "--run") {
            s->run = value;
        } else if (opt == "--data") {
            s->dataDir = value;
        } else if (opt == "--solutions") {
            s->solutionsDir = value;
        } else if (opt == "--phases") {
            if (!ParseCount(value, 1, TURRET_PERIOD, &n))
                return "--phases '" + std::string(value) + "': give 1 to 300";
            s->phases = static_cast<int>(n);
        } else if (opt == "--budget") {
            if (!ParseCount(value, 1, 1000000000LL, &n))
                return "--budget '" + std::string(value) + "': give a number of states";
            s->limits.budget = n;
        } else {
            if (!ParseCount(value, 1, 64, &n)) return "--jobs '" + std::string(value) + "': give 1 to 64";
            s->jobs = static_cast<int>(n);
        }
    }
    return "";
}

// A stage file's bytes, read no further than a stage file may go: one byte
// past it says the file is too long.
bool ReadStageFile(const std::string& path, std::string* out, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    out->resize(STAGE_FILE_MAX_BYTES + 1);
    in.read(&(*out)[0], STAGE_FILE_MAX_BYTES + 1);
    if (in.bad()) {
        *why = "cannot read " + path;
        return false;
    }
    out->resize(static_cast<size_t>(in.gcount()));
    if (out->size() > static_cast<size_t>(STAGE_FILE_MAX_BYTES)) {
        *why = STAGE_FILE_TOO_LONG;
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StemOf(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ShippedPath(const std::string& dataDir, int n) {
    return dataDir + "/MapData/stage" + std::to_string(n) + ".txt";
}

// A file that is not one of the data folder's stages is played from a
// folder of its own: the shipped media/, and the file as all ten stages
// (start-up insists that every stage file can be read).
std::string MakeDataFolderFor(const StageFile& stage, const std::string& bytes, const Settings& s,
                              std::string* folder) {
    std::string media = RealPath(s.dataDir + "/media");
    if (media.empty()) return "no media/ folder in " + s.dataDir;
    if (!s.solutionsDir.empty()) {
        *folder = RealPath(s.solutionsDir) + "/" + StemOf(stage.name) + "-data";
        mkdir(folder->c_str(), 0755);
    } else {
        char pattern[] = "/tmp/stagecheck-XXXXXX";
        if (!mkdtemp(pattern)) return std::string("cannot make a temporary folder: ") + strerror(errno);
        *folder = pattern;
    }
    mkdir((*folder + "/MapData").c_str(), 0755);
    unlink((*folder + "/media").c_str());
    if (symlink(media.c_str(), (*folder + "/media").c_str()) != 0)
        return "cannot link " + media + " into " + *folder + ": " + strerror(errno);
    for (int n = 1; n <= STAGE_COUNT; ++n)
        if (!WriteFile(ShippedPath(*folder, n), bytes)) return "cannot write into " + *folder;
    return "";
}

void RemoveDataFolder(const std::string& folder) {
    for (int n = 1; n <= STAGE_COUNT; ++n) unlink(ShippedPath(folder, n).c_str());
    rmdir((folder + "/MapData").c_str());
    unlink((folder + "/media").c_str());
    rmdir(folder.c_str());
}

// Reads and lints one file and decides where it is played from.
StageFile PrepareStage(const std::string& path, const Settings& s) {
    StageFile stage;
    stage.path = path;
    stage.name = BaseName(path);
    std::string bytes;
    if (!ReadStageFile(path, &bytes, &stage.lintWhy)) return stage;
    stage.lintWhy = LintStage(bytes);
    if (!stage.lintWhy.empty()) return stage;
    stage.figures = MeasureStage(bytes);
    std::string real = RealPath(path);
    std::string data = RealPath(s.dataDir);
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        if (!data.empty() && real == RealPath(ShippedPath(data, n))) {
            stage.sim.dataDir = data;
            stage.sim.stage = n;
            return stage;
        }
    }
    std::string why = MakeDataFolderFor(stage, bytes, s, &stage.tempData);
    if (!why.empty()) {
        stage.lintWhy = why;
        return stage;
    }
    stage.sim.dataDir = stage.tempData;
    stage.sim.stage = 1;
    return stage;
}

Outcome RunJob(const StageFile& stage, int phase, const Settings& s) {
    std::string scriptStem;
    if (!s.solutionsDir.empty())
        scriptStem = RealPath(s.solutionsDir) + "/" + StemOf(stage.name) + "-phase" +
                     std::to_string(phase);
    PhaseVerdict v = JudgePhase(stage.name, stage.sim, phase, s.limits, scriptStem, WriteFile);
    Outcome out;
    out.ok = v.ok;
    out.passes = v.passes;
    out.line = v.line;
    return out;
}

// One job per child process: the game's state is global, so two proofs
// cannot share a process, but they can share the machine's cores.
std::vector<Outcome> RunJobs(const std::vector<StageFile>& stages, const std::vector<Job>& jobs,
                             const Settings& s) {
    std::vector<Outcome> outcomes(jobs.size());
    std::vector<bool> done(jobs.size(), false);
    size_t printed = 0;
    auto flush = [&] {
        while (printed < jobs.size() && done[printed]) {
            printf("%s\n", outcomes[printed].line.c_str());
            fflush(stdout);
            ++printed;
        }
    };
    if (!jobs.empty()) CheckMediaOnce(stages[jobs[0].stage].sim);
    int workers = s.jobs > 0 ? s.jobs : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (workers <= 1) {
        for (size_t j = 0; j < jobs.size(); ++j) {
            outcomes[j] = RunJob(stages[jobs[j].stage], jobs[j].phase, s);
            done[j] = true;
            flush();
        }
        return outcomes;
    }
    struct Child {
        pid_t pid;
        int fd;
        size_t job;
    };
    std::vector<Child> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < workers) {
            int fds[2];
            if (pipe(fds) != 0) {
                perror("stagecheck: pipe");
                exit(1);
            }
            fflush(stdout);
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                Outcome o = RunJob(stages[jobs[next].stage], jobs[next].phase, s);
                std::string msg = (o.ok ? "1 " : "0 ") + std::to_string(o.passes) + " " + o.line;
                SendAndExit(fds[1], msg);
            }
            close(fds[1]);
            if (pid < 0) {
                perror("stagecheck: fork");
                exit(1);
            }
            running.push_back({pid, fds[0], next++});
        }
        int status = 0;
        pid_t pid = wait(&status);
        for (size_t k = 0; k < running.size(); ++k) {
            if (running[k].pid != pid) continue;
            std::string msg;
            char buffer[4096];
            ssize_t n;
            while ((n = read(running[k].fd, buffer, sizeof buffer)) > 0) msg.append(buffer, n);
            close(running[k].fd);
            Outcome& o = outcomes[running[k].job];
            const Job& job = jobs[running[k].job];
            if (msg.size() > 2 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                o.ok = msg[0] == '1';
                size_t space = msg.find(' ', 2);
                o.passes = strtoll(msg.c_str() + 2, nullptr, 10);
                o.line = msg.substr(space + 1);
            } else {
                o.line = stages[job.stage].name + " phase " + std::to_string(job.phase) +
                         ": FAIL the proof process died (status " + std::to_string(status) + ")";
            }
            done[running[k].job] = true;
            running.erase(running.begin() + static_cast<long>(k));
            break;
        }
        flush();
    }
    return outcomes;
}

// One Markdown table row per stage that passed the lint: its figures, the
// clear time of each phase's proof, and the fastest of them against a dash
// straight through (the ratio says how much the stage holds the player up).
void PrintReport(const std::vector<StageFile>& stages, const std::vector<Job>& jobs,
                 const std::vector<Outcome>& outcomes, const Settings& s) {
    std::string head = "| stage | columns | walkers | turrets | walking turrets | blocks | shots | pits "
                       "| longest empty run |";
    std::string rule = "|---|---:|---:|---:|---:|---:|---:|---:|---:|";
    for (int k = 0; k < s.phases; ++k) {
        head += " clear, phase " + std::to_string(k * TURRET_PERIOD / s.phases) + " |";
        rule += "---:|";
    }
    printf("\n%s dash | best / dash |\n%s---:|---:|\n", head.c_str(), rule.c_str());
    for (size_t i = 0; i < stages.size(); ++i) {
        const StageFile& stage = stages[i];
        if (!stage.lintWhy.empty()) continue;
        const StageFigures& f = stage.figures;
        std::string row = "| " + StemOf(stage.name) + " | " + std::to_string(f.columns) + " |";
        for (int k = 0; k < FIGURE_KINDS; ++k) row += " " + std::to_string(f.enemies[k]) + " |";
        row += " " + std::to_string(f.pits) + " | " + std::to_string(f.longestEmptyRun) + " |";
        long long best = 0;
        bool allOk = true;
        for (size_t j = 0; j < jobs.size(); ++j) {
            if (jobs[j].stage != static_cast<int>(i)) continue;
            const Outcome& o = outcomes[j];
            allOk = allOk && o.ok;
            if (o.ok && (best == 0 || o.passes < best)) best = o.passes;
            row += " " + (o.ok ? PassSeconds(o.passes) : std::string("FAIL")) + " |";
        }
        char tail[64];
        if (allOk && best > 0)
            snprintf(tail, sizeof tail, " %.1f s | %.2f |", f.dashSeconds, best / 30.0 / f.dashSeconds);
        else
            snprintf(tail, sizeof tail, " %.1f s | - |", f.dashSeconds);
        printf("%s%s\n", row.c_str(), tail);
    }
    printf("\n");
}

void PrintProgress(const char* line, void*) {
    fprintf(stderr, "stagecheck: %s\n", line);
}

int GenerateMain(const Settings& s) {
    uint64_t seed = 0;
    if (ParseSeedText(s.generate.c_str(), &seed) != 0)
        return BadUsage("--generate '" + s.generate + "': give a date YYYY-MM-DD or a seed 0 to 4294967295");
    if (s.out.empty()) return BadUsage("--generate needs --out FILE");
    DayOptions options;
    options.dataDir = s.dataDir;
    options.progress = PrintProgress;
    if (s.limits.budget != ProofLimits().budget) options.budget = s.limits.budget;
    auto started = std::chrono::steady_clock::now();
    DayStageResult day = MakeProvenStage(seed, options);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!day.ok) {
        printf("FAIL %s\n", day.why.c_str());
        return 1;
    }
    if (!WriteFile(s.out, day.bytes)) {
        fprintf(stderr, "stagecheck: cannot write %s: %s\n", s.out.c_str(), strerror(errno));
        return 1;
    }
    if (!s.run.empty() && !WriteFile(s.run, day.machineRun)) {
        fprintf(stderr, "stagecheck: cannot write %s: %s\n", s.run.c_str(), strerror(errno));
        return 1;
    }
    char label[40];
    SeedLabel(seed, label, sizeof label);
    std::string times;
    for (int k = 0; k < DAY_PHASES; ++k) times += (k ? ", " : "") + PassSeconds(day.passes[k]);
    printf("%s: candidate %d, %zu columns, proven at every phase (%s), %lld states, %.1f s\n", label,
           day.candidate, day.bytes.size() / STAGE_LINES - 2, times.c_str(), day.explored, wall);
    return 0;
}

// Each day from FROM to TO: its stage's figures and proofs, then how the
// whole span meets the goals a day's stage is made for.
int DailyReportMain(const Settings& s) {
    int y0, m0, d0, y1, m1, d1;
    if (ParseDayDate(s.reportFrom.c_str(), &y0, &m0, &d0) != 0 ||
        ParseDayDate(s.reportTo.c_str(), &y1, &m1, &d1) != 0)
        return BadUsage("--daily-report: give two dates YYYY-MM-DD");
    uint64_t from = DaySeed(y0, m0, d0), to = DaySeed(y1, m1, d1);
    if (to < from) return BadUsage("--daily-report: the second date is before the first");
    printf("| day | candidate | columns | walkers | turrets | walking turrets | blocks | shots | pits "
           "| longest empty run | phase 0 | phase 100 | phase 200 | dash | best / dash | states | seconds |\n");
    printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    int days = 0, unproven = 0, outOfRange = 0, lowRatio = 0, longEmpty = 0;
    double slowest = 0, totalSeconds = 0, minBest = 1e9, maxBest = 0, minRatio = 1e9;
    int maxEmpty = 0;
    std::set<std::string> seen;
    int repeats = 0;
    for (uint64_t seed = from; seed <= to; ++seed) {
        ++days;
        char label[40];
        SeedLabel(seed, label, sizeof label);
        DayOptions options;
        options.dataDir = s.dataDir;
        auto started = std::chrono::steady_clock::now();
        DayStageResult day = MakeProvenStage(seed, options);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        totalSeconds += wall;
        if (wall > slowest) slowest = wall;
        if (!day.ok) {
            ++unproven;
            printf("| %s | - | FAIL %s |\n", label, day.why.c_str());
            fflush(stdout);
            continue;
        }
        if (!seen.insert(day.bytes).second) ++repeats;
        StageFigures f = MeasureStage(day.bytes);
        long long best = day.passes[0];
        for (long long p : day.passes) best = p < best ? p : best;
        double bestSeconds = best / 30.0, ratio = bestSeconds / f.dashSeconds;
        if (bestSeconds < DAY_MIN_SECONDS || bestSeconds > DAY_MAX_SECONDS) ++outOfRange;
        if (ratio < DAY_MIN_PACE) ++lowRatio;
        if (f.longestEmptyRun > 8) ++longEmpty;
        if (bestSeconds < minBest) minBest = bestSeconds;
        if (bestSeconds > maxBest) maxBest = bestSeconds;
        if (ratio < minRatio) minRatio = ratio;
        if (f.longestEmptyRun > maxEmpty) maxEmpty = f.longestEmptyRun;
        std::string row = "| " + std::string(label) + " | " + std::to_string(day.candidate) + " | " +
                          std::to_string(f.columns) + " |";
        for (int k = 0; k < FIGURE_KINDS; ++k) row += " " + std::to_string(f.enemies[k]) + " |";
        row += " " + std::to_string(f.pits) + " | " + std::to_string(f.longestEmptyRun) + " |";
        for (long long p : day.passes) row += " " + PassSeconds(p) + " |";
        printf("%s %.1f s | %.2f | %lld | %.1f |\n", row.c_str(), f.dashSeconds, ratio, day.explored, wall);
        fflush(stdout);
    }
    printf("\n%d days: %d not proven at every phase, %d with the best outside 25-90 s (%.1f to %.1f s), "
           "%d with best / dash under 1.5 (lowest %.2f), %d with an empty run over 8 columns (longest %d), "
           "%d the same as an earlier day; making and proving took %.1f s a day on average, %.1f s at most\n",
           days, unproven, outOfRange, minBest, maxBest, lowRatio, minRatio, longEmpty, maxEmpty, repeats,
           totalSeconds / days, slowest);
    return unproven || outOfRange || lowRatio || longEmpty || repeats ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0) {
            printf("%s\n%s", USAGE, HELP);
            return 0;
        }
    }
    auto started = std::chrono::steady_clock::now();
    Settings s;
    std::string why = ParseCommandLine(argc, argv, &s);
    if (!why.empty()) return BadUsage(why);
    if (!s.generate.empty()) return GenerateMain(s);
    if (!s.reportFrom.empty()) return DailyReportMain(s);
    if (!s.out.empty() || !s.run.empty()) return BadUsage("--out and --run go with --generate");
    if (!s.solutionsDir.empty()) {
        mkdir(s.solutionsDir.c_str(), 0755);
        if (RealPath(s.solutionsDir).empty()) return BadUsage("--solutions: cannot make " + s.solutionsDir);
    }
    if (s.files.empty())
        for (int n = 1; n <= STAGE_COUNT; ++n) s.files.push_back(ShippedPath(s.dataDir, n));

    std::vector<StageFile> stages;
    std::vector<Job> jobs;
    int failed = 0, lintFailed = 0;
    for (const std::string& path : s.files) {
        stages.push_back(PrepareStage(path, s));
        const StageFile& stage = stages.back();
        if (!stage.lintWhy.empty()) {
            printf("%s\n", StageFailLine(stage.name, stage.lintWhy).c_str());
            ++lintFailed;
            continue;
        }
        for (int k = 0; k < s.phases; ++k)
            jobs.push_back({static_cast<int>(stages.size()) - 1, k * TURRET_PERIOD / s.phases});
    }
    fflush(stdout);
    std::vector<Outcome> outcomes = RunJobs(stages, jobs, s);
    failed = lintFailed;
    for (const Outcome& o : outcomes) failed += o.ok ? 0 : 1;

    if (s.report) PrintReport(stages, jobs, outcomes, s);
    for (const StageFile& stage : stages)
        if (!stage.tempData.empty() && s.solutionsDir.empty()) RemoveDataFolder(stage.tempData);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printf("%s: %d of %zu checks failed, wall time %.1f s\n", failed ? "FAIL" : "ok", failed,
           jobs.size() + lintFailed, wall);
    return failed ? 1 : 0;
}
