// Nothing in the frame path may allocate: counts every malloc, calloc,
// realloc and operator new made while the game runs passes on the fake
// platform, and fails when any pass made one. A pass that loads a stage is
// told apart: the C library gives each opened FILE its struct and, at the
// first read, its buffer; one buffer per file opened is let through.
//
//   bench_noalloc [--passes N]
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "actors/world_frame.h"
#include "app/game_main.h"
#include "core/game_state.h"
#include "modes/snapshot.h"
#include "modes/time_attack.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "play_setups.h"
#include "profile/run_file.h"
#include "scenes/scenes.h"
#include "scripted_play.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

namespace {

bool counting;
long allocations;
int fileOpens;
FILE* (*realFopen)(const char*, const char*);

void Count(void) {
    if (counting) ++allocations;
}

}  // namespace

// The process's allocator, counted.
extern "C" void* malloc(size_t n) {
    Count();
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
    Count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
    Count();
    return __libc_realloc(p, n);
}
extern "C" void* aligned_alloc(size_t align, size_t n) {
    Count();
    return __libc_memalign(align, n);
}
extern "C" int posix_memalign(void** out, size_t align, size_t n) {
    Count();
    *out = __libc_memalign(align, n);
    return *out ? 0 : ENOMEM;
}
extern "C" void free(void* p) { __libc_free(p); }

void* operator new(size_t n) {
    Count();
    void* p = __libc_malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }

// Stage loads open their file; what fopen allocates is told apart.
extern "C" FILE* fopen(const char* path, const char* mode) {
    bool was = counting;
    counting = false;
    ++fileOpens;
    FILE* f = realFopen(path, mode);
    counting = was;
    return f;
}

namespace {

struct Tally {
    long passes;
    long allocations;          // in passes that opened no file
    long passesThatAllocated;  // of those
    long loadPasses;           // passes that opened a stage file
    long fileOpens;
    long loadAllocations;      // in those passes, fopen's own not counted
};

void Report(const char* what, const Tally& t) {
    printf("%-38s %6ld passes: %ld allocations (in %ld passes); %ld stage loads, %ld allocations in them\n",
           what, t.passes, t.allocations, t.passesThatAllocated, t.loadPasses, t.loadAllocations);
}

// Allocations the frame path is to blame for: all outside stage loads,
// and in a load anything beyond the one buffer of each file opened.
long Faults(const Tally& t) {
    long extra = t.loadAllocations - t.fileOpens;
    return t.allocations + (extra > 0 ? extra : 0);
}

// Runs `passes` passes of `pass`, counting what each one allocates.
Tally CountPasses(long passes, void (*pass)(void)) {
    Tally t = {};
    for (long i = 0; i < passes; ++i) {
        allocations = 0;
        fileOpens = 0;
        counting = true;
        pass();
        counting = false;
        ++t.passes;
        if (fileOpens) {
            ++t.loadPasses;
            t.fileOpens += fileOpens;
            t.loadAllocations += allocations;
        } else {
            t.allocations += allocations;
            if (allocations) ++t.passesThatAllocated;
        }
    }
    return t;
}

GameSnapshot moment;
long scenePasses[16];

// The counter must see an allocation made where the game's would be.
bool CounterWorks(void) {
    allocations = 0;
    counting = true;
    void* volatile a = malloc(16);
    int* volatile b = new int(1);
    counting = false;
    free(a);
    delete b;
    return allocations == 2;
}

void WorldPass(void) {
    RestoreGameSnapshot(&moment);
    UpdateWorld();
}

void PlayScenePass(void) {
    RestoreGameSnapshot(&moment);
    RunPlayScene();
}

long ghostPass;

void GhostPass(void) {
    RestoreGameSnapshot(&moment);
    RunPlayScene();
    DrawGhostAt(static_cast<int>(ghostPass++ % RUN_MAX_PASSES));
}

void LoopPass(void) {
    if (GameFramePass() != 0) abort();
    scenePasses[GameState.scene & 15] += 1;
}

}  // namespace

int main(int argc, char** argv) {
    long passes = 20000;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--passes") && i + 1 < argc) {
            passes = atol(argv[++i]);
        } else {
            fprintf(stderr, "usage: %s [--passes N]\n", argv[0]);
            return 2;
        }
    }
    if (!CounterWorks()) {
        fprintf(stderr, "bench_noalloc: the allocation counter is not in use\n");
        return 1;
    }
    realFopen = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
    if (!realFopen || StartGameOnFake(TOVAK_SOURCE_DIR) != 0) {
        fprintf(stderr, "bench_noalloc: start-up failed\n");
        return 1;
    }
    GameSnapshot playing;
    SaveGameSnapshot(&playing);

    FakeSetRecording(1);
    SetUpFullPools(1);
    SaveGameSnapshot(&moment);
    Tally world = CountPasses(passes, WorldPass);
    Report("UpdateWorld, 100 enemies + 5 shots:", world);

    SetUpBusyPlayFrame(1);
    SaveGameSnapshot(&moment);
    Tally scene = CountPasses(passes, PlayScenePass);
    Report("RunPlayScene, busy frame:", scene);

    // Time attack: the same frame with its HUD and the machine's ghost,
    // which walks its whole run pass by pass.
    StartTimeAttack(1, GHOST_MACHINE);
    if (TimeAttack.ghostPasses == 0) {
        fprintf(stderr, "bench_noalloc: no machine's run of stage 1 for a ghost\n");
        return 1;
    }
    RestoreGameSnapshot(&moment);
    Tally ghost = CountPasses(passes, GhostPass);
    Report("RunPlayScene, busy frame, ghost:", ghost);
    EndTimeAttack();

    // The whole loop as played: every scene the script reaches, deaths,
    // restarts and stage loads included.
    FakeSetRecording(0);
    RestoreGameSnapshot(&playing);
    Tally loop = CountPasses(passes, LoopPass);
    Report("GameFramePass, scripted play:", loop);
    printf("  passes ending in scene:");
    for (int i = 0; i < 16; ++i)
        if (scenePasses[i]) printf(" %d:%ld", i, scenePasses[i]);
    printf("\n");

    long bad = Faults(world) + Faults(scene) + Faults(ghost) + Faults(loop);
    printf("RESULT frame_path_allocations %ld\n", bad);
    printf("RESULT stage_loads_seen %ld\n", loop.loadPasses);
    printf("RESULT stage_load_allocations %ld\n", loop.loadAllocations);
    if (bad != 0) {
        printf("FAIL: the frame path allocated\n");
        return 1;
    }
    printf("OK: no allocation in %ld passes\n", world.passes + scene.passes + ghost.passes + loop.passes);
    return 0;
}
