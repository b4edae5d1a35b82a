// A candidate's phases proven side by side, one child process each: the
// game's state is global, so two proofs cannot share a process, but they
// can share the machine's cores.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "stagecheck/daily.h"
#include "stagecheck/verdict.h"

namespace {

// "ok passes explored keycount key... \n line"
std::string Encode(const PhaseVerdict& v) {
    std::string out = (v.ok ? "1 " : "0 ") + std::to_string(v.passes) + " " +
                      std::to_string(v.proof.explored) + " " + std::to_string(v.ok ? v.proof.keys.size() : 0);
    if (v.ok)
        for (unsigned k : v.proof.keys) out += " " + std::to_string(k);
    return out + "\n" + v.line;
}

PhaseOutcome Decode(const std::string& msg) {
    PhaseOutcome o;
    const char* p = msg.c_str();
    char* end;
    o.ok = strtol(p, &end, 10) == 1;
    o.passes = strtoll(end, &end, 10);
    o.explored = strtoll(end, &end, 10);
    long count = strtol(end, &end, 10);
    for (long i = 0; i < count; ++i) o.keys.push_back(static_cast<unsigned>(strtoul(end, &end, 10)));
    if (*end == '\n') o.line = end + 1;
    return o;
}

struct Child {
    pid_t pid;
    int fd;
    int phase;
};

}  // namespace

// The first refusal ends the others: the candidate is dropped.
bool ProveCandidate(const SimOptions& sim, const DayOptions& options, int candidate,
                    PhaseOutcome outcomes[DAY_PHASES]) {
    ProofLimits limits = DayLimits(options);
    std::vector<Child> running;
    for (int k = 0; k < DAY_PHASES; ++k) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        fflush(stdout);
        fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            // A maker stopped (the game quit, the player went back) takes its proofs with it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(fds[0]);
            PhaseVerdict v = JudgePhase("candidate " + std::to_string(candidate), sim,
                                        DayPhase(k), limits, "", nullptr);
            std::string msg = Encode(v);
            SendAndExit(fds[1], msg);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        running.push_back({pid, fds[0], k});
    }
    bool all = true;
    while (!running.empty()) {
        int status = 0;
        pid_t pid = wait(&status);
        if (pid < 0) break;
        for (size_t i = 0; i < running.size(); ++i) {
            if (running[i].pid != pid) continue;
            std::string msg;
            char buffer[4096];
            ssize_t n;
            while ((n = read(running[i].fd, buffer, sizeof buffer)) > 0) msg.append(buffer, static_cast<size_t>(n));
            close(running[i].fd);
            PhaseOutcome& o = outcomes[running[i].phase];
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !msg.empty())
                o = Decode(msg);
            else
                o.line.clear();  // stopped: another phase already refused the candidate
            if (!o.line.empty()) TellDay(options, o.line);
            running.erase(running.begin() + static_cast<long>(i));
            if (!o.ok && all) {
                all = false;
                for (const Child& c : running) kill(c.pid, SIGKILL);
            }
            break;
        }
    }
    return all;
}

void SendAndExit(int fd, const std::string& message) {
    for (size_t off = 0; off < message.size();) {
        ssize_t n = write(fd, message.data() + off, message.size() - off);
        if (n <= 0) _exit(3);
        off += static_cast<size_t>(n);
    }
    _exit(0);
}
