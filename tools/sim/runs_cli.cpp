/*
 * Writes a played attempt to a run file, and plays such a file back while checking it. For
 * recording, KeepFinishedRuns sets a hook that copies the first attempt to end, and
 * WriteRecordedRun formats that copy once the game is over. For replay, ReplayRunFile reads its
 * inputs, starts the game, and takes one digest after each pass to compare or to save. The records
 * and the text buffer are file-wide, so one recording or replay is handled at a time.
 */
#include "sim/runs_cli.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/digest.h"
#include "common/sim_session.h"
#include "common/trace.h"
#include "core/input_limits.h"
#include "modes/runs.h"
#include "platform/fake/fake_platform.h"

namespace {

// A run file's text: every pass on a line of its own, and the positions too.
const int RUN_TEXT_BYTES = 1 << 20;

// A passCount of 0 means that nothing has been kept yet; Keep and WriteRecordedRun both go by it.
RunRecord finished;
RunRecord loaded;
char text[RUN_TEXT_BYTES];

// The first attempt that ends is the one written: a script that plays one
// attempt may go on past it.
void Keep(const RunRecord* run) {
    if (finished.passCount == 0) finished = *run;
}

// Appends to *out, and may leave part of the file there on failure. The limit is tested after each
// block, so reading stops within one block of passing it.
bool ReadFile(const std::string& path, std::vector<char>* out, std::string* why) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *why = path + ": " + strerror(errno);
        return false;
    }
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        out->insert(out->end(), buf, buf + n);
        if (static_cast<long>(out->size()) > RUN_FILE_MAX_BYTES) {
            fclose(f);
            *why = path + ": " + RUN_FILE_TOO_LONG;
            return false;
        }
    }
    // Asked before fclose, since the stream cannot be used afterwards.
    bool bad = ferror(f);
    fclose(f);
    if (bad) *why = path + ": cannot be read";
    return !bad;
}

bool WriteFile(const std::string& path, const char* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    // Closing is part of the test because buffered bytes may reach the disk only then, and a full
    // disk would show up there.
    if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0) {
        fprintf(stderr, "tovak-sim: %s: %s\n", path.c_str(), strerror(errno));
        return false;
    }
    return true;
}

// The digests file: one line a pass, "PASS HEX".
bool ReadDigests(const std::string& path, std::vector<uint64_t>* out) {
    std::vector<char> bytes;
    std::string why;
    if (!ReadFile(path, &bytes, &why)) {
        fprintf(stderr, "tovak-sim: %s\n", why.c_str());
        return false;
    }
    // Ends the bytes as a C string, which strchr and sscanf below depend on.
    bytes.push_back(0);
    const char* p = bytes.data();
    int line = 0;
    while (*p) {
        ++line;
        long pass = 0;
        unsigned long long digest = 0;
        int used = 0;
        if (*p == '#') {
            p = strchr(p, '\n') ? strchr(p, '\n') + 1 : p + strlen(p);
            continue;
        }
        // Passes must count up from 0 without gaps: after two digests the next line has to start
        // with 2. %n stores the characters used and is not counted in the 2 that sscanf returns.
        if (sscanf(p, "%ld %llx%n", &pass, &digest, &used) != 2 || pass != static_cast<long>(out->size())) {
            fprintf(stderr, "tovak-sim: %s: line %d: \"PASS DIGEST\" expected, pass %zu\n", path.c_str(), line,
                    out->size());
            return false;
        }
        out->push_back(digest);
        p += used;
        while (*p == '\n' || *p == '\r') ++p;
    }
    return true;
}

}  // namespace

void KeepFinishedRuns(void) {
    finished.passCount = 0;
    SetRunEndedHook(Keep);
}

int WriteRecordedRun(const std::string& path) {
    // With no finished attempt, the one still going is written.
    const RunRecord& run = finished.passCount > 0 ? finished : RecordedRun;
    if (run.passCount == 0) {
        fprintf(stderr, "tovak-sim: --record: no attempt at a stage was played\n");
        return 2;
    }
    int n = FormatRun(run, text, sizeof text);
    if (n < 0) {
        fprintf(stderr, "tovak-sim: --record: the run is too long to write\n");
        return 2;
    }
    return WriteFile(path, text, static_cast<size_t>(n)) ? 0 : 2;
}

int ReplayRunFile(const ReplayOptions& options) {
    std::vector<char> bytes;
    std::string why;
    // The run and the digests are read before SimStart, so a bad file gives status 2 without
    // starting the game.
    if (!ReadFile(options.run, &bytes, &why)) {
        fprintf(stderr, "tovak-sim: %s\n", why.c_str());
        return 2;
    }
    char parseWhy[300];
    if (ParseRun(bytes.data(), static_cast<int>(bytes.size()), &loaded, parseWhy, sizeof parseWhy) != 0) {
        fprintf(stderr, "tovak-sim: %s: %s\n", options.run.c_str(), parseWhy);
        return 2;
    }
    std::vector<uint64_t> expected;
    if (!options.digests.empty() && !ReadDigests(options.digests, &expected)) return 2;

    SimOptions sim;
    sim.dataDir = options.dataDir;
    if (SimStart(sim, nullptr) != 0) return 255;
    if (BeginReplay(&loaded, parseWhy, sizeof parseWhy) != 0) {
        printf("%s: %s\n", options.run.c_str(), parseWhy);
        return 1;
    }
    ResetPassDigest();
    std::vector<uint64_t> digests;
    // Starts at the present count, so sounds from start-up are not reported with the first pass.
    long long soundCursor = FakeSoundEventCount();
    const char* line = "";
    int firstDifference = -1;
    // The status is asked first, so no further pass is run once the replay has ended.
    while (ReplayStatus(nullptr) == REPLAY_RUNNING && SimPass()) {
        uint64_t d = PassDigest();
        // digests.size() is still this pass's index, counted from 0. A pass beyond the expected
        // list counts as a difference: with 100 expected, the 101st pass reports 100.
        if (firstDifference < 0 && !options.digests.empty() &&
            (digests.size() >= expected.size() || expected[digests.size()] != d))
            firstDifference = static_cast<int>(digests.size());
        digests.push_back(d);
        if (options.trace) printf("%s\n", TraceLine(SimPassCount(), &soundCursor).c_str());
    }
    // Taken before EndReplay closes the replay.
    int state = ReplayStatus(&line);
    EndReplay();
    printf("%s\n", line);
    // A replay that parted stops here, so its digests are neither judged nor written.
    if (state != REPLAY_DONE) return 1;
    if (!options.digests.empty()) {
        // Catches a replay that agreed but ended early: 100 passes against 120 expected reports
        // pass 100.
        if (firstDifference < 0 && digests.size() != expected.size()) firstDifference = static_cast<int>(digests.size());
        if (firstDifference >= 0) {
            printf("%s: pass %d differs from %s: the game now plays, draws or sounds otherwise there\n",
                   options.run.c_str(), firstDifference, options.digests.c_str());
            return 1;
        }
    }
    if (!options.writeDigests.empty()) {
        std::string out = "# pass digest: the game state after the pass, its drawing and its sounds\n";
        char row[64];
        for (size_t i = 0; i < digests.size(); ++i) {
            snprintf(row, sizeof row, "%zu %016" PRIx64 "\n", i, digests[i]);
            out += row;
        }
        if (!WriteFile(options.writeDigests, out.data(), out.size())) return 2;
    }
    return 0;
}
