// The stage prover's speed: wall time and states explored for each shipped
// stage at the three turret phases stagecheck proves, and for stages sealed
// by a wall, which the prover must refuse. One proof at a time in this
// process, so the figures are the prover's own and not the machine's share
// of several; compare them within one run, since the machine is shared.
//
//   bench_prover [--data DIR] [--stages 1,2,...] [--no-sealed] [--budget N]
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "stagecheck/prover.h"

namespace {

const int PHASES[] = {0, 100, 200};

// A stage of `columns` columns on a flat floor, the goal line where
// stagecheck's tests put it, and a wall of solid tiles in `column` from
// `topRow` down to the floor.
std::string SealedStage(int columns, int column, int topRow) {
    std::vector<std::string> rows(12, std::string(columns, '0'));
    rows[11] = std::string(columns, '1');
    for (int r = 2; r <= 10; ++r) rows[r][columns - 9] = '2';
    for (int r = topRow; r <= 10; ++r) rows[r][column] = '1';
    std::string bytes;
    for (const std::string& row : rows) bytes += row + "\r\n";
    return bytes;
}

// A data folder playing `bytes` as every stage, the shipped media linked in.
std::string FolderFor(const std::string& data, const std::string& bytes) {
    char pattern[] = "/tmp/bench-prover-XXXXXX";
    if (!mkdtemp(pattern)) {
        perror("bench_prover: mkdtemp");
        exit(1);
    }
    std::string folder = pattern;
    char media[4096];
    if (!realpath((data + "/media").c_str(), media) ||
        symlink(media, (folder + "/media").c_str()) != 0) {
        fprintf(stderr, "bench_prover: no media/ in %s\n", data.c_str());
        exit(1);
    }
    mkdir((folder + "/MapData").c_str(), 0755);
    for (int n = 1; n <= 10; ++n)
        std::ofstream(folder + "/MapData/stage" + std::to_string(n) + ".txt", std::ios::binary) << bytes;
    return folder;
}

void RemoveFolder(const std::string& folder) {
    for (int n = 1; n <= 10; ++n) unlink((folder + "/MapData/stage" + std::to_string(n) + ".txt").c_str());
    rmdir((folder + "/MapData").c_str());
    unlink((folder + "/media").c_str());
    rmdir(folder.c_str());
}

struct Row {
    std::string name;
    int phase;
    ProofResult proof;
    double seconds;  // wall
    double cpu;      // this process's processor time: steadier when others share the machine
};

Row Prove(const std::string& name, const std::string& dataDir, int stage, int phase,
          const ProofLimits& limits) {
    SimOptions sim;
    sim.dataDir = dataDir;
    sim.stage = stage;
    sim.frameCounter = phase;
    auto start = std::chrono::steady_clock::now();
    std::clock_t cpuStart = std::clock();
    ProofResult proof = ProveStage(sim, limits);
    double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {name, phase, proof, seconds, cpu};
}

void Print(const Row& r) {
    std::string outcome = r.proof.ok ? std::to_string(r.proof.playPasses) + " passes"
                                     : (r.proof.exhausted ? std::string("blocked") : std::string("budget"));
    printf("| %s | %d | %s | %lld | %.2f | %.2f |\n", r.name.c_str(), r.phase, outcome.c_str(),
           r.proof.explored, r.seconds, r.cpu);
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = TOVAK_SOURCE_DIR;
    std::vector<int> stages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    bool sealed = true;
    ProofLimits limits;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (opt == "--stages" && i + 1 < argc) {
            stages.clear();
            for (char* p = argv[++i]; *p;) {
                stages.push_back(static_cast<int>(strtol(p, &p, 10)));
                if (*p == ',') ++p;
                else if (*p) break;
            }
        } else if (opt == "--no-sealed") {
            sealed = false;
        } else if (opt == "--budget" && i + 1 < argc) {
            limits.budget = strtoll(argv[++i], nullptr, 10);
        } else {
            fprintf(stderr, "usage: bench_prover [--data DIR] [--stages 1,2,...] [--no-sealed] [--budget N]\n");
            return 2;
        }
    }
    printf("| stage | phase | outcome | states explored | wall s | CPU s |\n|---|---:|---|---:|---:|---:|\n");
    double total = 0, totalCpu = 0;
    for (int n : stages) {
        for (int phase : PHASES) {
            Row r = Prove("stage" + std::to_string(n), data, n, phase, limits);
            total += r.seconds;
            totalCpu += r.cpu;
            Print(r);
        }
    }
    if (sealed) {
        struct Sealed {
            const char* name;
            int columns, column, topRow;
        };
        // Five tiles rise 250 px, more than a jump; the full one reaches the top row.
        const Sealed walls[] = {
            {"40 columns, 5-tile wall at column 5", 40, 5, 6},
            {"40 columns, 5-tile wall at column 20", 40, 20, 6},
            {"40 columns, full-height wall at column 20", 40, 20, 0},
        };
        for (const Sealed& w : walls) {
            std::string folder = FolderFor(data, SealedStage(w.columns, w.column, w.topRow));
            Row r = Prove(w.name, folder, 1, 0, limits);
            RemoveFolder(folder);
            Print(r);
        }
    }
    printf("\nshipped stages, all phases: %.1f s wall, %.1f s CPU\n", total, totalCpu);
    return 0;
}
