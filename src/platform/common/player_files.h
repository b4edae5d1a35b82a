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
