// A signal is taken by one watcher thread with sigwait, never by a handler,
// so it can do real work: before the game's window is up (a start-up box
// on screen, which may be a child process the main thread is waiting for)
// it ends the box and the process at once; from then on it asks the frame
// loop to end, which then ends as after a close.
#include "platform/platform.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_internal.h"

namespace {

const int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t watched;
std::atomic<int> quitRequested{0};
std::atomic<int> windowUp{0};

// The parent of process `pid`, or -1. The command name in the stat line may
// hold spaces and parentheses, so the fields are read after its last ')'.
long ParentOf(long pid) {
    char path[64], line[512];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    line[n] = 0;
    const char* close = strrchr(line, ')');
    long ppid = -1;
    char state = 0;
    if (!close || sscanf(close + 1, " %c %ld", &state, &ppid) != 2) return -1;
    return ppid;
}

// Every descendant: the system's message box runs in a forked child (X11)
// or a helper program (Wayland), and the main thread is blocked waiting
// for it.
void KillDescendants() {
    const int MAX_KILLED = 64;
    long family[MAX_KILLED + 1];
    int count = 0;
    family[count++] = getpid();
    for (int round = 0; round < 4; ++round) {  // children, grandchildren, ...
        DIR* proc = opendir("/proc");
        if (!proc) return;
        while (dirent* e = readdir(proc)) {
            char* end = nullptr;
            long pid = strtol(e->d_name, &end, 10);
            if (!end || *end || pid <= 0) continue;
            long ppid = ParentOf(pid);
            bool known = false, parentKnown = false;
            for (int i = 0; i < count; ++i) {
                known |= family[i] == pid;
                parentKnown |= family[i] == ppid;
            }
            if (parentKnown && !known && count <= MAX_KILLED) {
                family[count++] = pid;
                kill(static_cast<pid_t>(pid), SIGKILL);
            }
        }
        closedir(proc);
    }
}

// Waits (at most a second) until every child killed above is reaped. Left
// to the system, an orphan's exit may be collected late, and whoever looks
// meanwhile sees the box's process still there.
void ReapChildren() {
    const timespec pause = {0, 5 * 1000 * 1000};
    for (int tries = 0; tries < 200; ++tries) {
        pid_t done = waitpid(-1, nullptr, WNOHANG);
        if (done < 0) return;  // no children left (or the main thread took the last)
        if (done == 0) nanosleep(&pause, nullptr);
    }
}

void* Watch(void*) {
    for (;;) {
        int sig = 0;
        if (sigwait(&watched, &sig) != 0) continue;
        quitRequested = 1;
        if (!windowUp) {
            KillDescendants();
            ReapChildren();
            _exit(0);
        }
    }
    return nullptr;
}

}  // namespace

void EndOnQuitSignals(void) {
    sigemptyset(&watched);
    for (int sig : QUIT_SIGNALS) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaddset(&watched, sig);
    }
    // SDL would otherwise turn SIGINT and SIGTERM into a quit event that
    // nobody reads while a box is up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Blocked here, so every thread started later (SDL's, the mixer's)
    // leaves the signals to the watcher.
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Watch, nullptr) == 0) pthread_detach(thread);
}

int SdlQuitRequested(void) { return quitRequested; }
void SdlSetWindowUp(int up) { windowUp = up; }
