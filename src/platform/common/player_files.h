// The player's own files (settings, records, runs): the rule on their
// names, which every platform applies, the browser page included.
#pragma once

const int PLAYER_FILE_NAME_MAX = 100;

// Null for a name the game may use, else why it is refused. A name is a
// plain file name: no folder in it, and no leading '.', which keeps it
// apart from the hidden temporary files of a save.
inline const char* PlayerFileNameProblem(const char* name) {
    if (!name || !name[0]) return "no file name given";
    if (name[0] == '.') return "a file name may not start with '.'";
    int length = 0;
    for (; name[length]; ++length)
        if (name[length] == '/') return "a plain file name, not a path, is expected";
    if (length > PLAYER_FILE_NAME_MAX) return "file name too long";
    return nullptr;
}

// The disk work itself, done at once: the platforms' writers call these
// beside the game (the fake platform, for tests and tools, at once).
// Each is 0, or -1 with PlatformError saying why.
int ReadPlayerFileNow(int place, const char* name, char* buffer, int size);
int SavePlayerFileNow(int place, const char* name, const char* data, int size);
int KeepBadPlayerFileNow(int place, const char* name);
// from's bytes saved as to, read through buffer.
int CopyPlayerFileNow(int place, const char* from, const char* to, char* buffer, int size);
// Returns once no write of the file waits in the writer's queue (at once
// when nothing runs beside the game), so a read finds what was handed over.
void AwaitPlayerFile(int place, const char* name);

// For tests of the writer: while held, its thread starts no write (what is
// handed over waits in the queue); and the writes it has made so far.
void HoldPlayerFileWriter(int hold);
int PlayerFileWritesMade(void);
