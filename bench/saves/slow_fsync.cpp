// A slow disk for the save benchmark: preloaded, every fsync and fdatasync
// takes TOVAK_SLOW_FSYNC_MS (200 ms unless set) before it does its work.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

void Wait(void) {
    const char* ms = getenv("TOVAK_SLOW_FSYNC_MS");
    long wait = ms ? atol(ms) : 200;
    struct timespec t = {wait / 1000, (wait % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

}  // namespace

extern "C" {

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    Wait();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    Wait();
    return real(fd);
}
}
