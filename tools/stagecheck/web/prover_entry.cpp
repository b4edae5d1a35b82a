// The stage prover in the page's Web Worker: stagecheck's verdict on a
// stage handed over as bytes, one phase after another, with the search's
// progress and the clear's route sent to the page as they come; and the
// stage of a day or seed, made and proven as stagecheck --generate makes it.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "stagecheck/daily.h"
#include "stagecheck/verdict.h"
#include "world/stage_gen.h"
#include "world/stage_lint.h"

namespace {

// media/ is packed in under here at build time; MapData/ is written for
// each check, the stage as all ten files as stagecheck does for a stage
// outside its data folder (start-up reads every stage file).
const char* const DATA_DIR = "/prover";
const double PROGRESS_MS = 200;

EM_JS(void, SendToPage, (const char* json), {
    Module['onProverMessage'](JSON.parse(UTF8ToString(json)));
});
EM_JS(double, NowMs, (), { return performance.now(); });

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char code[8];
            snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double v) {
    char text[40];
    snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string Head(const char* type, int id) {
    return std::string("{\"type\":\"") + type + "\",\"id\":" + std::to_string(id);
}

// "line 3, column 7: ..." or "line 3: ..."; 0 for what is not there.
void LintPlace(const std::string& why, int* line, int* column) {
    *line = 0;
    *column = 0;
    if (sscanf(why.c_str(), "line %d, column %d:", line, column) == 2) return;
    *column = 0;
    if (sscanf(why.c_str(), "line %d:", line) != 1) *line = 0;
}

struct Progress {
    int id;
    int phase;
    long long budget;
    double last;
};

void SendProgress(const Progress& p, long long explored) {
    SendToPage((Head("progress", p.id) + ",\"phase\":" + std::to_string(p.phase) +
                ",\"explored\":" + std::to_string(explored) + ",\"budget\":" + std::to_string(p.budget) + "}")
                   .c_str());
}

void OnProgress(long long explored, void* user) {
    Progress* p = static_cast<Progress*>(user);
    double now = NowMs();
    if (now - p->last < PROGRESS_MS) return;
    p->last = now;
    SendProgress(*p, explored);
}

bool WriteStageFiles(const std::string& bytes) {
    std::string folder = std::string(DATA_DIR) + "/MapData";
    mkdir(folder.c_str(), 0755);
    for (int n = 1; n <= 10; ++n) {
        FILE* f = fopen((folder + "/stage" + std::to_string(n) + ".txt").c_str(), "wb");
        if (!f) return false;
        bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = fclose(f) == 0 && ok;
        if (!ok) return false;
    }
    return true;
}

std::string PhaseFailure(int id, int phase, const char* reason, const std::string& text,
                         const std::string& why) {
    return Head("phase", id) + ",\"phase\":" + std::to_string(phase) +
           ",\"ok\":false,\"passes\":0,\"seconds\":0,\"text\":" + Quote(text) +
           ",\"route\":[],\"furthest\":{\"x\":0,\"y\":0},\"reason\":\"" + reason +
           "\",\"why\":" + Quote(why) + "}";
}

}  // namespace

// Sends the lint message and each phase's; the worker's script sends the
// "done" that follows. `budget` 0 is stagecheck's default.
extern "C" EMSCRIPTEN_KEEPALIVE void ProverCheck(int id, const char* name, const char* stage, int length,
                                                 const int* phases, int phaseCount, double budget) {
    std::string bytes(stage, static_cast<size_t>(length));
    std::string why = LintStage(bytes);
    int line = 0, column = 0;
    LintPlace(why, &line, &column);
    std::string failLine = why.empty() ? "" : StageFailLine(name, why);
    SendToPage((Head("lint", id) + ",\"ok\":" + (why.empty() ? "true" : "false") + ",\"message\":" +
                Quote(why) + ",\"line\":" + std::to_string(line) + ",\"column\":" + std::to_string(column) +
                ",\"text\":" + Quote(failLine) + "}")
                   .c_str());
    if (!why.empty()) {
        for (int k = 0; k < phaseCount; ++k)
            SendToPage(PhaseFailure(id, phases[k], "lint", failLine, why).c_str());
        return;
    }
    bool written = WriteStageFiles(bytes);
    ProofLimits limits;
    if (budget > 0) limits.budget = static_cast<long long>(budget);
    SimOptions sim;
    sim.dataDir = DATA_DIR;
    sim.stage = 1;
    for (int k = 0; k < phaseCount; ++k) {
        int phase = phases[k];
        if (!written) {
            SendToPage(PhaseFailure(id, phase, "error", std::string(name) + " phase " + std::to_string(phase) +
                                                            ": FAIL cannot write the stage into the prover's files",
                                    "cannot write the stage into the prover's files")
                           .c_str());
            continue;
        }
        Progress progress = {id, phase, limits.budget, NowMs()};
        SendProgress(progress, 0);
        limits.progress = OnProgress;
        limits.progressUser = &progress;
        double started = NowMs();
        PhaseVerdict v = JudgePhase(name, sim, phase, limits, "", nullptr);
        const ProofResult& proof = v.proof;
        SendProgress(progress, proof.explored);
        std::string route = "[";
        for (size_t i = 0; i < v.route.size(); ++i)
            route += (i ? ",[" : "[") + Number(v.route[i].x) + "," + Number(v.route[i].y) + "]";
        route += "]";
        std::string msg = Head("phase", id) + ",\"phase\":" + std::to_string(phase) +
                          ",\"ok\":" + (v.ok ? "true" : "false") + ",\"passes\":" + std::to_string(v.passes) +
                          ",\"seconds\":" + Number(v.passes / 30.0) + ",\"text\":" + Quote(v.line) +
                          ",\"route\":" + route + ",\"furthest\":{\"x\":" + Number(proof.furthestX) +
                          ",\"y\":" + Number(proof.furthestY) + "},\"reason\":" +
                          (v.ok ? std::string("null") : Quote(v.reason)) + ",\"why\":" + Quote(v.why) +
                          ",\"explored\":" + std::to_string(proof.explored) +
                          ",\"elapsed\":" + Number((NowMs() - started) / 1000.0) + "}";
        SendToPage(msg.c_str());
    }
}

namespace {

void OnMakeProgress(const char* line, void* user) {
    SendToPage((Head("making", *static_cast<int*>(user)) + ",\"line\":" + Quote(line) + "}").c_str());
}

}  // namespace

// Sends a "making" message for each of stagecheck's progress lines, then
// one "made": the stage file and the machine's run, or why there is none.
// `budget` 0 is the maker's own.
extern "C" EMSCRIPTEN_KEEPALIVE void ProverMake(int id, const char* seedText, double budget) {
    uint64_t seed = 0;
    std::string why;
    DayStageResult day;
    if (ParseSeedText(seedText, &seed) != 0) {
        why = std::string("'") + seedText + "': give a date YYYY-MM-DD or a seed 0 to 4294967295";
    } else {
        // Start-up reads every stage file: any stage does, as the candidate
        // itself is played alone in stage 1's place.
        static char first[GENERATED_STAGE_BYTES];
        int n = GenerateStage(seed, 0, first);
        if (!WriteStageFiles(std::string(first, static_cast<size_t>(n)))) {
            why = "cannot write the prover's stage files";
        } else {
            DayOptions options;
            options.dataDir = DATA_DIR;
            if (budget > 0) options.budget = static_cast<long long>(budget);
            options.progress = OnMakeProgress;
            options.progressUser = &id;
            day = MakeProvenStage(seed, options);
            if (!day.ok) why = day.why;
        }
    }
    std::string passes = "[";
    for (int k = 0; k < DAY_PHASES; ++k) passes += (k ? "," : "") + std::to_string(day.passes[k]);
    char label[40] = "";
    if (why.empty()) SeedLabel(seed, label, sizeof label);
    SendToPage((Head("made", id) + ",\"ok\":" + (day.ok ? "true" : "false") + ",\"why\":" + Quote(why) +
                ",\"label\":" + Quote(label) + ",\"candidate\":" + std::to_string(day.candidate) +
                ",\"passes\":" + passes + "],\"explored\":" + std::to_string(day.explored) +
                ",\"stage\":" + Quote(day.bytes) + ",\"run\":" + Quote(day.machineRun) + "}")
                   .c_str());
}
