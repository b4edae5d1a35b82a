#!/usr/bin/env python3
"""Plants one-line faults in the game's rules, one at a time, and says which
ones no fast test catches. Run by hand (it takes a while), never in CI.

usage: scripts/plant-faults.py [--list FILE] [--only NAME ...] [--scratch DIR]
                               [--timeout SECONDS] [--jobs N]

The faults are listed in tests/faults.txt (see its head for the format).
One scratch copy of the source and one build folder in it serve every
fault: each is planted, the few targets the checks need are rebuilt
incrementally, the checks run cheapest first and stop at the first that
fails, and the file is put back before the next. The checks: the machine
runs' per-pass digests (tovak-sim), the game tests, the tool tests and the
player-file tests (without their kill loops, which test the disk, not the
rules). A fault that breaks the build is reported as such, not as caught.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGETS = ["tovak-sim", "stagecheck", "game_tests", "tool_tests", "player_files_tests"]


def read_faults(path):
    """Blocks of '@ NAME FILE', then '- OLD' and '+ NEW' (\\n for a line break)."""
    faults, current = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("@ "):
                parts = line[2:].split()
                if len(parts) < 2:
                    sys.exit(f"{path}:{number}: '@ NAME FILE' expected")
                current = {"name": parts[0], "file": parts[1], "old": None, "new": None,
                           "rule": " ".join(parts[2:]), "line": number}
                faults.append(current)
            elif line.startswith("- ") and current and current["old"] is None:
                current["old"] = line[2:].replace("\\n", "\n")
            elif line.startswith("+ ") and current and current["new"] is None:
                current["new"] = line[2:].replace("\\n", "\n")
            elif line == "+" and current and current["new"] is None:
                current["new"] = ""
            else:
                sys.exit(f"{path}:{number}: not understood: {line}")
    names = set()
    for fault in faults:
        if fault["old"] is None or fault["new"] is None:
            sys.exit(f"{path}:{fault['line']}: {fault['name']} needs a '-' and a '+' line")
        if fault["name"] in names:
            sys.exit(f"{path}:{fault['line']}: {fault['name']} named twice")
        names.add(fault["name"])
    return faults


def run(cmd, cwd, timeout, log):
    """The command's exit status, or 'timeout'."""
    try:
        r = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=timeout, text=True, errors="replace")
    except subprocess.TimeoutExpired:
        log.write(f"$ {' '.join(cmd)}\n(timed out after {timeout} s)\n")
        return "timeout"
    log.write(f"$ {' '.join(cmd)}\n{r.stdout[-4000:]}\n")
    return r.returncode


def copy_source(scratch):
    """The worktree's files (as they stand, uncommitted edits included),
    without build folders; files that did not change are not touched, so
    the scratch build stays incremental between runs."""
    os.makedirs(scratch, exist_ok=True)
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                           stdout=subprocess.PIPE, check=True).stdout.split(b"\0")
    for name in files:
        if not name:
            continue
        rel = name.decode()
        src, dst = os.path.join(ROOT, rel), os.path.join(scratch, rel)
        if not os.path.isfile(src):
            continue
        with open(src, "rb") as f:
            data = f.read()
        if os.path.exists(dst):
            with open(dst, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        shutil.copymode(src, dst)  # its time is now: newer than any object built from the old copy
    # A file moved or deleted since the last run would still be globbed into the build.
    kept = {os.path.normpath(n.decode()) for n in files if n}
    for folder, dirs, names in os.walk(scratch):
        for name in names:
            rel = os.path.normpath(os.path.relpath(os.path.join(folder, name), scratch))
            if rel not in kept:
                os.remove(os.path.join(folder, name))


def checks(scratch, build, only_digests=False):
    """(name, command) pairs, cheapest first."""
    sim = os.path.join(build, "tovak-sim")
    out = []
    for n in range(1, 11):
        out.append((f"machine run {n}", [sim, "--replay", f"runs/stage{n}.run",
                                         "--digests", f"tests/runs/stage{n}.digests"]))
    if only_digests:
        return out
    out.append(("game tests", [os.path.join(build, "tests", "game_tests"), "--gtest_brief=1"]))
    out.append(("tool tests", [os.path.join(build, "tests", "tool_tests"), "--gtest_brief=1"]))
    out.append(("player-file tests", [os.path.join(build, "tests", "player_files", "player_files_tests"),
                                      "--gtest_brief=1", "--gtest_filter=-*Kill*"]))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", default=os.path.join(ROOT, "tests", "faults.txt"))
    parser.add_argument("--only", nargs="*", help="plant only these faults")
    parser.add_argument("--scratch", default="/tmp/tovak-plant-faults")
    parser.add_argument("--timeout", type=int, default=300, help="per check, seconds")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()

    faults = read_faults(args.list)
    if args.only:
        faults = [f for f in faults if f["name"] in args.only]
    scratch = os.path.abspath(args.scratch)
    src, build = os.path.join(scratch, "src-copy"), os.path.join(scratch, "build")
    log_path = os.path.join(scratch, "plant-faults.log")
    copy_source(src)
    os.makedirs(build, exist_ok=True)
    log = open(log_path, "w", encoding="utf-8")

    # Every fault's text must be found once where it says, before anything is built.
    for fault in faults:
        path = os.path.join(src, fault["file"])
        if not os.path.isfile(path):
            sys.exit(f"{fault['name']}: no file {fault['file']}")
        with open(path, encoding="utf-8") as f:
            count = f.read().count(fault["old"])
        if count != 1:
            sys.exit(f"{fault['name']}: its text is found {count} times in {fault['file']}, not once")

    os.environ.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        print("configuring the scratch build", flush=True)
        if run(["cmake", "-S", src, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], src, 600, log) != 0:
            sys.exit(f"the scratch copy does not configure: see {log_path}")
    build_cmd = ["cmake", "--build", build, "-j", str(args.jobs), "--target"] + TARGETS
    print("building the scratch copy as it is", flush=True)
    if run(build_cmd, src, 3600, log) != 0:
        sys.exit(f"the scratch copy does not build unchanged: see {log_path}")
    for name, cmd in checks(src, build):
        if run(cmd, src, args.timeout, log) != 0:
            sys.exit(f"'{name}' fails without any fault planted: see {log_path}")

    missed, broke = [], []
    started = time.time()
    for i, fault in enumerate(faults, 1):
        path = os.path.join(src, fault["file"])
        with open(path, encoding="utf-8") as f:
            original = f.read()
        stat = os.stat(path)
        with open(path, "w", encoding="utf-8") as f:
            f.write(original.replace(fault["old"], fault["new"], 1))
        log.write(f"\n===== {fault['name']} ({fault['file']})\n")
        verdict = None
        try:
            if run(build_cmd, src, 1800, log) != 0:
                verdict = "does not build"
                broke.append(fault)
            else:
                for name, cmd in checks(src, build):
                    status = run(cmd, src, args.timeout, log)
                    if status != 0:
                        verdict = f"caught by {name}" + (" (timed out)" if status == "timeout" else "")
                        break
                if verdict is None:
                    verdict = "NOT CAUGHT"
                    missed.append(fault)
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            # The original's time back too: the next build compiles it once
            # more (its object holds the fault), then no more.
            os.utime(path, (stat.st_atime, time.time()))
        print(f"[{i}/{len(faults)}] {fault['name']}: {verdict}", flush=True)
        log.flush()

    run(build_cmd, src, 3600, log)  # the scratch build back to the unchanged source
    caught = len(faults) - len(missed) - len(broke)
    print(f"\n{caught} of {len(faults) - len(broke)} faults caught"
          f"{f'; {len(broke)} did not build' if broke else ''}, in {int(time.time() - started)} s")
    for fault in missed:
        print(f"not caught: {fault['name']} ({fault['file']}): {fault['rule']}")
    for fault in broke:
        print(f"does not build: {fault['name']} ({fault['file']})")
    print(f"log: {log_path}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
