// The player's files are written beside the game, never inside a pass: a
// write copies its bytes into the writer's queue and returns, and a thread
// of the writer's own does the disk work (temporary file, flush, rename) in
// the order the writes were handed over.
//
// - A file handed again while its last write still waits is written once,
//   with its newest bytes: a held Escape, which ends an attempt every pass,
//   costs a write of last-run.txt a second, not thirty.
// - Writes handed between BeginPlayerFileGroup and EndPlayerFileGroup are
//   a group: done in order, and a failure drops the rest of the group, so a
//   records file never names a run that did not reach the disk.
// - The queue's room is taken once, at start: handing a write over
//   allocates nothing.
//
// Until StartPlayerFileWriter (the desktop game calls it as it finds its
// folders), each write is done at once: the tests and tools see their
// files as soon as a pass hands them over.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <pthread.h>

#include "platform/common/platform_files.h"
#include "platform/common/player_files.h"
#include "platform/platform.h"

namespace {

const int QUEUE_SLOTS = 256;
const int ARENA_BYTES = 4 << 20;  // hundreds of runs' worth
const int COPY_BYTES = (4 << 20) + 1;  // the largest run file, and the byte that tells it is no larger
const int WHY_SIZE = 300;
const int GROUP_HISTORY = 64;     // groups whose end is still remembered
const int ROOM_WAIT_MS = 10000;   // a writer this far behind is stuck
// A file written alone waits this long before its write starts, taking
// every newer version handed meanwhile: a held Escape ends an attempt every
// pass, and last-run.txt is written once a second, not thirty times.
const int SETTLE_MS = 1000;

enum WriteKind { WRITE_SAVE, WRITE_KEEP_BAD, WRITE_COPY };

struct QueuedWrite {
    int kind;
    int place;
    char name[PLAYER_FILE_NAME_MAX + 1];
    char from[PLAYER_FILE_NAME_MAX + 1];  // a copy's source
    int group;      // 0 for a write alone
    int offset;     // its bytes in the arena
    int size;
    int capacity;   // room held in the arena (a newer, smaller write reuses it)
    std::chrono::steady_clock::time_point handed;  // when it was first handed over
};

struct GroupEnd {
    int group;
    int state;
    char why[WHY_SIZE];
};

struct WriterState {
    std::mutex lock;
    std::condition_variable work;   // the thread waits for a write
    std::condition_variable done;   // the game waits for room, or the end
    QueuedWrite queue[QUEUE_SLOTS];
    int first;                      // the oldest waiting write
    int count;
    int busy;                       // 1 while the thread writes queue[first]
    int arenaUsed;
    int nextGroup;
    int openGroup;                  // being handed over; 0 for none
    int failedGroup;                // the rest of this group is dropped,
    int dropUpTo;                   // and of every group begun before it failed
    GroupEnd ends[GROUP_HISTORY];
    int endsNext;
    int failureCount;               // since FinishPlayerFiles last looked
    int threaded;
    int held;                       // tests: the thread starts no write
    int hurry;                      // someone waits for the queue: nothing settles
    int made;                       // writes that reached the disk or failed
};

// Never destroyed: the thread may still wait on its lock when the process
// ends, and a condition variable destroyed under a waiter hangs the exit.
WriterState& writer = *new WriterState();
char* arena;       // taken at start: handing a write over allocates nothing
char* copyBuffer;  // the writer's own, for a copy's bytes

QueuedWrite& Slot(int i) { return writer.queue[(writer.first + i) % QUEUE_SLOTS]; }

void NoteGroupEnd(int group, int state, const char* why) {
    GroupEnd& e = writer.ends[writer.endsNext++ % GROUP_HISTORY];
    e.group = group;
    e.state = state;
    snprintf(e.why, sizeof e.why, "%s", why ? why : "");
}

// The group has nothing left in the queue (or handed over) after this one.
bool LastOfGroup(int group, int after) {
    if (writer.openGroup == group) return false;
    for (int i = after + 1; i < writer.count; ++i)
        if (Slot(i).group == group) return false;
    return true;
}

int DoWrite(int kind, int place, const char* name, const char* from, const char* bytes, int size) {
    switch (kind) {
    case WRITE_SAVE: return SavePlayerFileNow(place, name, bytes, size);
    case WRITE_KEEP_BAD: return KeepBadPlayerFileNow(place, name);
    default: return CopyPlayerFileNow(place, from, name, copyBuffer, COPY_BYTES);
    }
}

// The write at the front of the queue is done: its group's fate is noted
// when it was the group's last or it failed.
void Finished(const QueuedWrite& w, int result, const char* why) {
    if (result != 0) {
        ++writer.failureCount;
        if (w.group) {
            // A later group may name what this one failed to write.
            writer.failedGroup = w.group;
            writer.dropUpTo = writer.nextGroup;
            NoteGroupEnd(w.group, PLAYER_FILES_FAILED, why);
        } else {
            // Whoever hands a group says what its failure means; a lone
            // file's is said here.
            fprintf(stderr, "tovak-action: %s\n", why);
        }
    } else if (w.group && LastOfGroup(w.group, 0)) {
        NoteGroupEnd(w.group, PLAYER_FILES_WRITTEN, "");
    }
}

void PopFront(void) {
    writer.first = (writer.first + 1) % QUEUE_SLOTS;
    --writer.count;
    if (writer.count == 0) writer.arenaUsed = 0;  // every byte written: the room is free again
}

void* WriterThread(void*) {
    std::unique_lock<std::mutex> hold(writer.lock);
    for (;;) {
        writer.work.wait(hold, [] { return writer.count > 0 && !writer.held; });
        QueuedWrite w = Slot(0);
        auto settled = w.handed + std::chrono::milliseconds(SETTLE_MS);
        if (w.group == 0 && !writer.hurry && std::chrono::steady_clock::now() < settled) {
            writer.work.wait_until(hold, settled);
            continue;
        }
        if (w.group && w.group >= writer.failedGroup && w.group <= writer.dropUpTo) {
            // An earlier write of this group, or of one before it, failed.
            if (w.group != writer.failedGroup && LastOfGroup(w.group, 0))
                NoteGroupEnd(w.group, PLAYER_FILES_FAILED, "an earlier save failed, so this one was not made");
            PopFront();
            writer.done.notify_all();
            continue;
        }
        writer.busy = 1;
        hold.unlock();
        int result = DoWrite(w.kind, w.place, w.name, w.from, arena + w.offset, w.size);
        char why[WHY_SIZE];
        snprintf(why, sizeof why, "%s", result == 0 ? "" : PlatformError());
        hold.lock();
        writer.busy = 0;
        ++writer.made;
        Finished(w, result, why);
        PopFront();
        writer.done.notify_all();
    }
}

QueuedWrite Describe(int kind, int place, const char* name, const char* from, int size) {
    QueuedWrite w{};
    w.kind = kind;
    w.place = place;
    snprintf(w.name, sizeof w.name, "%s", name);
    snprintf(w.from, sizeof w.from, "%s", from ? from : "");
    w.group = writer.openGroup;
    w.size = size;
    w.capacity = size;
    w.handed = std::chrono::steady_clock::now();
    return w;
}

// No thread: the write is done now, and a failure ends its group here.
int WriteAtOnce(int kind, int place, const char* name, const char* from, const char* data, int size) {
    if (writer.openGroup && writer.failedGroup == writer.openGroup) {
        SetPlatformError("%s: not saved: a file saved before it in the same step failed", name);
        return -1;
    }
    if (kind == WRITE_COPY && !copyBuffer) copyBuffer = new char[COPY_BYTES];
    int result = DoWrite(kind, place, name, from, data, size);
    if (result != 0 && writer.openGroup) {
        writer.failedGroup = writer.openGroup;
        NoteGroupEnd(writer.openGroup, PLAYER_FILES_FAILED, PlatformError());
    }
    return result;
}

// A waiting write of the same file, alone as this one is: the newest bytes
// replace its own. Its index, or -1.
int WaitingTwin(int kind, int place, const char* name) {
    if (writer.openGroup) return -1;
    for (int i = writer.busy; i < writer.count; ++i) {
        QueuedWrite& w = Slot(i);
        if (w.group == 0 && w.kind == kind && w.place == place && strcmp(w.name, name) == 0) return i;
    }
    return -1;
}

// Room in the arena and the queue; waits for the writer when there is
// none. False when it does not come.
bool MakeRoom(std::unique_lock<std::mutex>& hold, int size) {
    if (size > ARENA_BYTES) return false;
    auto enough = [size] { return writer.count < QUEUE_SLOTS && writer.arenaUsed + size <= ARENA_BYTES; };
    return writer.done.wait_for(hold, std::chrono::milliseconds(ROOM_WAIT_MS), enough);
}

int Hand(int kind, int place, const char* name, const char* from, const char* data, int size) {
    if (!writer.threaded) return WriteAtOnce(kind, place, name, from, data, size);
    // Refused now, in the words the write itself would use.
    const char* bad = name;
    const char* problem = PlayerFileNameProblem(name);
    if (!problem && from) problem = PlayerFileNameProblem(bad = from);
    if (problem) {
        SetPlatformError("'%s': %s", bad ? bad : "", problem);
        return -1;
    }
    if (place != PLAYER_CONFIG && place != PLAYER_DATA) {
        SetPlatformError("%s: no such place for the player's files (%d)", name, place);
        return -1;
    }
    if (size < 0 || (size > 0 && !data)) {
        SetPlatformError("%s: nothing to save", name);
        return -1;
    }
    std::unique_lock<std::mutex> hold(writer.lock);
    int twin = WaitingTwin(kind, place, name);
    if (twin >= 0 && Slot(twin).capacity >= size) {
        QueuedWrite& w = Slot(twin);
        if (size) memcpy(arena + w.offset, data, size);
        w.size = size;
        return 0;
    }
    if (!MakeRoom(hold, size)) {
        SetPlatformError("%s: not saved: the writer is %s behind", name, size > ARENA_BYTES ? "too far" : "stuck");
        return -1;
    }
    if (twin >= 0) {
        // Too big for its twin's room: the twin goes, this one queues anew.
        twin = WaitingTwin(kind, place, name);
        if (twin >= 0) {
            for (int i = twin; i + 1 < writer.count; ++i) Slot(i) = Slot(i + 1);
            --writer.count;
        }
    }
    QueuedWrite& w = Slot(writer.count);
    w = Describe(kind, place, name, from, size);
    w.offset = writer.arenaUsed;
    if (size) memcpy(arena + w.offset, data, size);
    writer.arenaUsed += size;
    ++writer.count;
    writer.work.notify_one();
    return 0;
}

}  // namespace

void StartPlayerFileWriter(void) {
#ifdef __EMSCRIPTEN__
    // The page's storage is the browser's memory, which it puts on its disk
    // in its own time: a write there waits for no disk, and the page has no
    // thread to give it.
    return;
#endif
    if (writer.threaded) return;
    arena = new char[ARENA_BYTES];
    copyBuffer = new char[COPY_BYTES];
    // A plain thread, detached: nothing of it is left on the heap for a
    // forked child (the start-up box's) to count as lost.
    pthread_t thread;
    if (pthread_create(&thread, nullptr, WriterThread, nullptr) != 0) return;  // each write then made at once
    pthread_detach(thread);
    writer.threaded = 1;
}

int WritePlayerFile(int place, const char* name, const char* data, int size) {
    return Hand(WRITE_SAVE, place, name, nullptr, data, size);
}

int KeepBadPlayerFile(int place, const char* name) { return Hand(WRITE_KEEP_BAD, place, name, nullptr, nullptr, 0); }

int CopyPlayerFile(int place, const char* from, const char* to) { return Hand(WRITE_COPY, place, to, from, nullptr, 0); }

int BeginPlayerFileGroup(void) {
    std::lock_guard<std::mutex> hold(writer.lock);
    writer.openGroup = ++writer.nextGroup;
    if (!writer.threaded) NoteGroupEnd(writer.openGroup, PLAYER_FILES_WRITTEN, "");
    return writer.openGroup;
}

void EndPlayerFileGroup(void) {
    std::lock_guard<std::mutex> hold(writer.lock);
    int group = writer.openGroup;
    writer.openGroup = 0;
    if (!writer.threaded || !group) return;
    bool queued = false;
    for (int i = 0; i < writer.count; ++i) queued = queued || Slot(i).group == group;
    // All of it written already, or nothing handed: the group is done.
    bool failed = writer.failedGroup && group >= writer.failedGroup && group <= writer.dropUpTo;
    for (const GroupEnd& e : writer.ends) failed = failed || (e.group == group && e.state == PLAYER_FILES_FAILED);
    if (failed && group != writer.failedGroup)
        NoteGroupEnd(group, PLAYER_FILES_FAILED, "an earlier save failed, so this one was not made");
    else if (!queued && !failed)
        NoteGroupEnd(group, PLAYER_FILES_WRITTEN, "");
}

int PlayerFileGroupState(int group, char* why, int whySize) {
    std::lock_guard<std::mutex> hold(writer.lock);
    // The newest note of the group tells.
    for (int i = 1; i <= GROUP_HISTORY; ++i) {
        const GroupEnd& e = writer.ends[(writer.endsNext - i + GROUP_HISTORY * 2) % GROUP_HISTORY];
        if (e.group != group || group == 0) continue;
        if (why && whySize > 0) snprintf(why, whySize, "%s", e.why);
        return e.state;
    }
    return group > writer.nextGroup - GROUP_HISTORY ? PLAYER_FILES_PENDING : PLAYER_FILES_WRITTEN;
}

void HoldPlayerFileWriter(int hold) {
    std::lock_guard<std::mutex> lock(writer.lock);
    writer.held = hold;
    writer.work.notify_all();
}

int PlayerFileWritesMade(void) {
    std::lock_guard<std::mutex> lock(writer.lock);
    return writer.made;
}

void AwaitPlayerFile(int place, const char* name) {
    if (!writer.threaded || !name) return;
    std::unique_lock<std::mutex> hold(writer.lock);
    auto written = [place, name] {
        for (int i = 0; i < writer.count; ++i) {
            const QueuedWrite& w = Slot(i);
            if (w.place == place && strcmp(w.name, name) == 0) return false;
        }
        return true;
    };
    ++writer.hurry;
    writer.work.notify_all();
    writer.done.wait_for(hold, std::chrono::milliseconds(ROOM_WAIT_MS), written);
    --writer.hurry;
}

int FinishPlayerFiles(int waitMs) {
    if (!writer.threaded) return 0;
    std::unique_lock<std::mutex> hold(writer.lock);
    ++writer.hurry;
    writer.work.notify_all();
    bool empty = writer.done.wait_for(hold, std::chrono::milliseconds(waitMs), [] { return writer.count == 0; });
    --writer.hurry;
    int failed = writer.failureCount;  // since the last call
    writer.failureCount = 0;
    if (!empty) {
        for (int i = writer.busy; i < writer.count; ++i)
            fprintf(stderr, "tovak-action: %s: not saved: the game ended before it could be written\n",
                    PlayerFilePath(Slot(i).place, Slot(i).name));
        if (writer.busy)
            fprintf(stderr, "tovak-action: %s: the game ended while it was being written\n",
                    PlayerFilePath(Slot(0).place, Slot(0).name));
    }
    return empty && failed == 0 ? 0 : -1;
}
