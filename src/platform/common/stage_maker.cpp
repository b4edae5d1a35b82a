// The stage maker on the desktop and in the tools: stagecheck --generate
// run as a child process (the prover drives the game's own code, whose
// state is global, so it cannot run inside the game that is playing). Its
// progress lines arrive on a pipe; its files go to a folder of its own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/common/platform_files.h"
#include "platform/platform.h"

extern char** environ;

namespace {

// One global instance holds the whole job, so one child at a time. A pid above 0 means a child not
// yet reaped, and an fd of 0 or more means the read end of its pipe is open.
struct Maker {
    pid_t pid;
    int fd;            // the child's stderr and stdout
    int state;         // 0 working, 1 done, -1 failed
    char folder[64];
    char line[200];    // the latest whole line
    // The line still being gathered; it outlives a single read because a line may arrive in
    // pieces.
    char partial[200];
    int partialLength;
};

// State 0 with no child is the idle state, which PollStageMaker turns into a failure rather than
// reporting work for ever.
Maker maker = {-1, -1, 0, "", "", "", 0};

#ifndef TOVAK_INSTALL_LIBEXEC_DIR
#define TOVAK_INSTALL_LIBEXEC_DIR ""
#endif

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// Beside the game (a build folder), then where an install puts it,
// relative to the game first so that a moved install still finds it.
std::string FindProver(void) {
    char exe[1024];
    // readlink writes no terminating zero, so one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = ".";
    if (n > 0) {
        exe[n] = 0;
        dir = exe;
        dir = dir.substr(0, dir.find_last_of('/'));
    }
    const std::string candidates[] = {
        dir + "/stagecheck",
        dir + "/../stagecheck",  // the tests' own folder under the build
        dir + "/../libexec/tovak-action/stagecheck",
        std::string(TOVAK_INSTALL_LIBEXEC_DIR) + "/stagecheck",
    };
    for (const std::string& c : candidates)
        if (Executable(c)) return c;
    return "";
}

// The two names must match those StartStageMaker hands the child: rmdir removes only an empty
// folder. Clearing the name makes a second call do nothing.
void RemoveFolder(void) {
    if (!maker.folder[0]) return;
    std::string f = maker.folder;
    unlink((f + "/stage.txt").c_str());
    unlink((f + "/machine.run").c_str());
    rmdir(f.c_str());
    maker.folder[0] = 0;
}

// Returns the byte count, or -1 with the platform error set. The bytes get no terminating zero.
int ReadMade(const char* name, char* out, int size) {
    std::string path = std::string(maker.folder) + "/" + name;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        SetPlatformError("%s: %s", path.c_str(), strerror(errno));
        return -1;
    }
    int n = static_cast<int>(fread(out, 1, static_cast<size_t>(size), f));
    // One byte more is tried to tell a file that just fits from one cut short: with size 100, a
    // file of 100 bytes passes and one of 101 fails.
    bool more = fgetc(f) != EOF;
    fclose(f);
    if (more) {
        SetPlatformError("%s: longer than %d bytes", path.c_str(), size);
        return -1;
    }
    return n;
}

// Takes what the pipe holds; the last whole line becomes the progress.
void DrainPipe(void) {
    char buffer[512];
    ssize_t n;
    // The pipe does not block, so read gives -1 when it is empty for now and 0 once every writer
    // has closed; either ends the loop.
    while (maker.fd >= 0 && (n = read(maker.fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            char ch = buffer[i];
            if (ch == '\n') {
                maker.partial[maker.partialLength] = 0;
                const char* text = maker.partial;
                // Drops the child's own prefix of 12 characters, so "stagecheck: pass 3" shows as
                // "pass 3".
                if (strncmp(text, "stagecheck: ", 12) == 0) text += 12;
                snprintf(maker.line, sizeof maker.line, "%s", text);
                maker.partialLength = 0;
            } else if (maker.partialLength < static_cast<int>(sizeof maker.partial) - 1) {
                // An overlong line keeps its first 199 characters and loses the rest up to the
                // newline, leaving room for the zero.
                maker.partial[maker.partialLength++] = ch;
            }
        }
    }
}

}  // namespace

int StartStageMaker(const char* seedText) {
    // Ends any earlier job first, since its pid, pipe and folder would otherwise be overwritten
    // and lost.
    StopStageMaker();
    std::string prover = FindProver();
    if (prover.empty()) {
        SetPlatformError("the stage prover (stagecheck) is not installed beside the game");
        return -1;
    }
    snprintf(maker.folder, sizeof maker.folder, "/tmp/tovak-stage-XXXXXX");
    if (!mkdtemp(maker.folder)) {
        SetPlatformError("cannot make a temporary folder: %s", strerror(errno));
        // mkdtemp made nothing, so the name is cleared to keep RemoveFolder from acting on it.
        maker.folder[0] = 0;
        return -1;
    }
    char data[1200];
    ResolveGamePath(".", data, sizeof data);
    std::string out = std::string(maker.folder) + "/stage.txt";
    std::string run = std::string(maker.folder) + "/machine.run";
    int fds[2];
    if (pipe(fds) != 0) {
        SetPlatformError("cannot make a pipe: %s", strerror(errno));
        RemoveFolder();
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both of the child's outputs go into the one pipe, so its error messages reach the progress
    // line too.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const char* argv[] = {prover.c_str(), "--data", data, "--generate", seedText,
                          "--out", out.c_str(), "--run", run.c_str(), nullptr};
    pid_t pid;
    // posix_spawn returns the error number itself, which is why strerror takes err here and not
    // errno.
    int err = posix_spawn(&pid, prover.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, the pipe can reach its end when the child's
    // side closes.
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        SetPlatformError("%s: %s", prover.c_str(), strerror(err));
        RemoveFolder();
        return -1;
    }
    // Without O_NONBLOCK, DrainPipe would hold up the caller until the child wrote something.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    maker.pid = pid;
    maker.fd = fds[0];
    maker.state = 0;
    maker.partialLength = 0;
    // The seed stands as the progress until the child ends its first line.
    snprintf(maker.line, sizeof maker.line, "%s", seedText);
    return 0;
}

int PollStageMaker(char* progress, int progressSize) {
    if (maker.pid > 0) {
        DrainPipe();
        int status = 0;
        pid_t done = waitpid(maker.pid, &status, WNOHANG);
        if (done == maker.pid) {
            // Drained again because the child may have written between the first drain and its
            // exit; its last words would otherwise be lost when the pipe is closed.
            DrainPipe();
            maker.pid = -1;
            close(maker.fd);
            maker.fd = -1;
            bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            maker.state = ok ? 1 : -1;
            // A failing child may leave its last message without a newline, and that text is then
            // shown as the progress.
            if (!ok && maker.partialLength > 0) {
                maker.partial[maker.partialLength] = 0;
                snprintf(maker.line, sizeof maker.line, "%s", maker.partial);
            }
        }
    } else if (maker.state == 0) {
        snprintf(maker.line, sizeof maker.line, "no stage is being made");
        maker.state = -1;
    }
    if (progress && progressSize > 0) snprintf(progress, static_cast<size_t>(progressSize), "%s", maker.line);
    return maker.state;
}

// Readable only after PollStageMaker has returned 1, and until the next start or stop removes the
// folder.
int StageMakerStage(char* out, int size) {
    return maker.state == 1 ? ReadMade("stage.txt", out, size) : -1;
}

int StageMakerRun(char* out, int size) {
    return maker.state == 1 ? ReadMade("machine.run", out, size) : -1;
}

void StopStageMaker(void) {
    if (maker.pid > 0) {
        // The blocking wait reaps the child and makes sure it has gone before its folder is
        // removed.
        kill(maker.pid, SIGTERM);
        waitpid(maker.pid, nullptr, 0);
        maker.pid = -1;
    }
    if (maker.fd >= 0) close(maker.fd);
    maker.fd = -1;
    maker.state = 0;
    RemoveFolder();
}

int StageMakerNeedsFrames(void) { return 0; }

