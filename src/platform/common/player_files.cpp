// The player's own files on the desktop and the fake platform: settings in
// the config folder, records and runs in the data folder. The desktop game
// picks the XDG folders; tests pick their own; the tools pick none, so they
// never touch a home folder.
//
// A save never leaves half a file: the bytes go to a hidden temporary file
// in the same folder, which is flushed and then renamed over the old one.
// A save killed half-way leaves its temporary behind; the next save in the
// folder removes every temporary no living save holds (each holds a lock
// on its own while it writes).
#include "platform/common/player_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/platform_files.h"
#include "platform/platform.h"

namespace {

const int FOLDER_SIZE = 1024;
const int PATH_SIZE = FOLDER_SIZE + PLAYER_FILE_NAME_MAX + 64;
const char APP_FOLDER[] = "tovak-action";
const char TEMP_MARK[] = ".tmp-";  // .<name>.tmp-<pid>-<serial>
const int SHOWN_PATHS = 4;         // PlayerFilePath results alive at once

// "" where no folder is picked.
char folders[2][FOLDER_SIZE];
// The home folder, written as "~" in the paths messages show.
char home[FOLDER_SIZE];
thread_local char shown[SHOWN_PATHS][PATH_SIZE];  // each thread names paths in its own lines
thread_local int shownNext;
unsigned tempSerial;

bool Absolute(const char* path) { return path && path[0] == '/'; }

void PickHome() {
    const char* h = getenv("HOME");
    if (!Absolute(h)) {
        const passwd* pw = getpwuid(getuid());
        h = pw ? pw->pw_dir : nullptr;
    }
    if (!Absolute(h) || snprintf(home, sizeof home, "%s", h) >= static_cast<int>(sizeof home)) home[0] = 0;
}

// $XDG_..._HOME/tovak-action when that is an absolute path, else
// $HOME/<underHome>/tovak-action, as the XDG base-directory rules say.
void PickFolder(char* out, const char* xdgVariable, const char* underHome) {
    const char* xdg = getenv(xdgVariable);
    int n;
    if (Absolute(xdg)) n = snprintf(out, FOLDER_SIZE, "%s/%s", xdg, APP_FOLDER);
    else if (home[0]) n = snprintf(out, FOLDER_SIZE, "%s/%s/%s", home, underHome, APP_FOLDER);
    else n = -1;
    if (n < 0 || n >= FOLDER_SIZE) out[0] = 0;
}

void SetFolder(char* out, const char* folder) {
    if (!folder || snprintf(out, FOLDER_SIZE, "%s", folder) >= FOLDER_SIZE) out[0] = 0;
}

// A path as messages show it: under the home folder it starts with "~".
const char* Shown(const char* path) {
    char* out = shown[shownNext++ % SHOWN_PATHS];
    size_t h = strlen(home);
    if (h > 1 && strncmp(path, home, h) == 0 && path[h] == '/') snprintf(out, PATH_SIZE, "~%s", path + h);
    else snprintf(out, PATH_SIZE, "%s", path);
    return out;
}

// The file's path, or false with the reason recorded. `folder` is set to
// null where no folder is picked (not an error for a read).
bool FilePath(int place, const char* name, char* path, const char** folder) {
    *folder = nullptr;
    if (place != PLAYER_CONFIG && place != PLAYER_DATA) {
        SetPlatformError("%s: no such place for the player's files (%d)", name ? name : "", place);
        return false;
    }
    if (const char* why = PlayerFileNameProblem(name)) {
        SetPlatformError("'%s': %s", name ? name : "", why);
        return false;
    }
    if (folders[place][0]) {
        *folder = folders[place];
        snprintf(path, PATH_SIZE, "%s/%s", *folder, name);
    }
    return true;
}

// mkdir -p, the last folder private to the player.
int MakeFolder(char* path, mode_t mode) {
    if (mkdir(path, mode) == 0) return 0;
    if (errno == EEXIST) {
        if (IsDirectory(path)) return 0;
        errno = ENOTDIR;
        return -1;
    }
    char* slash = strrchr(path, '/');
    if (errno != ENOENT || !slash || slash == path) return -1;
    *slash = 0;
    int made = MakeFolder(path, 0777);
    *slash = '/';
    if (made != 0) return -1;
    if (mkdir(path, mode) == 0 || (errno == EEXIST && IsDirectory(path))) return 0;
    return -1;
}

// A rename is on disk only once its folder is.
int SyncFolder(const char* folder) {
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Some file systems cannot flush a folder and say so with EINVAL: their
    // renames are as safe as they get.
    int rc = fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    int err = errno;
    close(fd);
    errno = err;
    return rc;
}

bool IsTemporaryName(const char* entry) {
    if (entry[0] != '.') return false;
    const char* mark = strstr(entry + 1, TEMP_MARK);
    if (!mark) return false;
    // Only digits and one '-' follow: the pid and the serial.
    const char* p = mark + strlen(TEMP_MARK);
    int dashes = 0, digits = 0;
    for (; *p; ++p) {
        if (*p == '-') ++dashes;
        else if (*p >= '0' && *p <= '9') ++digits;
        else return false;
    }
    return dashes == 1 && digits >= 2;
}

// Removes what killed saves left behind: a temporary whose lock can be
// taken has no save writing it any more.
void RemoveLeftTemporaries(const char* folder) {
    DIR* dir = opendir(folder);
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        if (!IsTemporaryName(e->d_name)) continue;
        int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(dirfd(dir), e->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

bool WriteAll(int fd, const char* data, int size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<int>(n);
    }
    return true;
}

// A new temporary file in `folder`, locked, or -1.
int CreateTemporary(const char* folder, const char* name, char* tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        snprintf(tempPath, PATH_SIZE, "%s/.%s%s%d-%u", folder, name, TEMP_MARK, static_cast<int>(getpid()),
                 tempSerial++);
        int fd = open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            flock(fd, LOCK_EX);  // where locks are not kept, leftovers stay
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

void FindPlayerFolders(void) {
    PickHome();
    PickFolder(folders[PLAYER_CONFIG], "XDG_CONFIG_HOME", ".config");
    PickFolder(folders[PLAYER_DATA], "XDG_DATA_HOME", ".local/share");
}

void SetPlayerFolders(const char* configFolder, const char* dataFolder) {
    PickHome();
    SetFolder(folders[PLAYER_CONFIG], configFolder);
    SetFolder(folders[PLAYER_DATA], dataFolder);
}

int ReadPlayerFileNow(int place, const char* name, char* buffer, int size) {
    if (!buffer || size < 1) {
        SetPlatformError("%s: no room to read it into", name ? name : "");
        return -1;
    }
    buffer[0] = 0;
    char path[PATH_SIZE];
    const char* folder;
    if (!FilePath(place, name, path, &folder)) return -1;
    if (!folder) return 0;
    // Non-blocking, so a pipe put in the file's place cannot hang the game.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return 0;
        SetPlatformError("%s: cannot read it (%s)", Shown(path), strerror(errno));
        return -1;
    }
    struct stat st;
    const char* refused = nullptr;
    if (fstat(fd, &st) != 0) refused = strerror(errno);
    else if (S_ISDIR(st.st_mode)) refused = "is a folder, not a file";
    else if (!S_ISREG(st.st_mode)) refused = "is not a plain file";
    if (refused) {
        SetPlatformError("%s: %s", Shown(path), refused);
        close(fd);
        return -1;
    }
    int total = 0;
    for (;;) {
        // One byte past the room left tells a file that is too long.
        char extra;
        bool full = total == size - 1;
        ssize_t n = full ? read(fd, &extra, 1) : read(fd, buffer + total, size - 1 - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetPlatformError("%s: cannot read it (%s)", Shown(path), strerror(errno));
            total = -1;
            break;
        }
        if (n == 0) break;
        if (full) {
            SetPlatformError("%s: longer than the %d bytes it may hold", Shown(path), size - 1);
            total = -1;
            break;
        }
        total += static_cast<int>(n);
    }
    close(fd);
    buffer[total < 0 ? 0 : total] = 0;
    return total;
}

int SavePlayerFileNow(int place, const char* name, const char* data, int size) {
    char path[PATH_SIZE];
    const char* folder;
    if (!FilePath(place, name, path, &folder)) return -1;
    if (size < 0 || (size > 0 && !data)) {
        SetPlatformError("%s: nothing to save", name);
        return -1;
    }
    if (!folder) {
        SetPlatformError("%s: not saved: no folder is chosen for the player's files", name);
        return -1;
    }
    char made[FOLDER_SIZE];
    snprintf(made, sizeof made, "%s", folder);
    if (MakeFolder(made, 0700) != 0) {
        SetPlatformError("%s: not saved: cannot make the folder %s (%s)", Shown(path), Shown(folder),
                         strerror(errno));
        return -1;
    }
    RemoveLeftTemporaries(folder);
    char temp[PATH_SIZE];
    int fd = CreateTemporary(folder, name, temp);
    if (fd < 0) {
        SetPlatformError("%s: not saved: cannot create a file in %s (%s)", Shown(path), Shown(folder),
                         strerror(errno));
        return -1;
    }
    const char* step = nullptr;
    if (!WriteAll(fd, data, size)) step = "cannot write";
    else if (fsync(fd) != 0) step = "cannot flush to disk";
    else if (rename(temp, path) != 0) step = "cannot replace the old file";
    if (step) {
        int err = errno;
        unlink(temp);
        close(fd);
        SetPlatformError("%s: not saved: %s (%s)", Shown(path), step, strerror(err));
        return -1;
    }
    // The lock is held until the rename is done, so no other save takes
    // the temporary for a leftover.
    int synced = SyncFolder(folder);
    int err = errno;
    close(fd);
    if (synced != 0) {
        SetPlatformError("%s: written, but its folder cannot be flushed to disk (%s)", Shown(path), strerror(err));
        return -1;
    }
    return 0;
}

int KeepBadPlayerFileNow(int place, const char* name) {
    char path[PATH_SIZE];
    const char* folder;
    if (!FilePath(place, name, path, &folder)) return -1;
    if (!folder) {
        SetPlatformError("%s: no folder is chosen for the player's files", name);
        return -1;
    }
    char bad[PATH_SIZE + 4];
    snprintf(bad, sizeof bad, "%s.bad", path);
    if (rename(path, bad) != 0) {
        SetPlatformError("%s: cannot move it aside to %s.bad (%s)", Shown(path), name,
                         errno == ENOENT ? "file not found" : strerror(errno));
        return -1;
    }
    if (SyncFolder(folder) != 0) {
        SetPlatformError("%s: moved aside, but its folder cannot be flushed to disk (%s)", Shown(path),
                         strerror(errno));
        return -1;
    }
    return 0;
}

int ReadPlayerFile(int place, const char* name, char* buffer, int size) {
    AwaitPlayerFile(place, name);  // a write handed over is read as written
    return ReadPlayerFileNow(place, name, buffer, size);
}

int CopyPlayerFileNow(int place, const char* from, const char* to, char* buffer, int size) {
    int n = ReadPlayerFileNow(place, from, buffer, size);
    if (n == 0) SetPlatformError("%s: not copied to %s: file not found", PlayerFilePath(place, from), to);
    if (n <= 0) return -1;
    return SavePlayerFileNow(place, to, buffer, n);
}

const char* PlayerFilePath(int place, const char* name) {
    if ((place != PLAYER_CONFIG && place != PLAYER_DATA) || !folders[place][0]) return name ? name : "";
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s/%s", folders[place], name ? name : "");
    return Shown(path);
}
