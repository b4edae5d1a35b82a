// assetgen: writes every picture and sound of media/ from the sources in
// this folder, and the application icons. Run from the repository root;
// the output is the same bytes on every run, so the committed media/ and
// packaging/icons/ can be checked against it.
//
//   assetgen [--out DIR] [--icons DIR] [--sheet FILE]
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"
#include "icons.h"
#include "png_out.h"
#include "sheet.h"
#include "sounds.h"
#include "text.h"

namespace {

void Usage(FILE* to) { std::fprintf(to, "usage: assetgen [--out DIR] [--icons DIR] [--sheet FILE]\n"); }

bool IsDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const char* path) {
    if (IsDirectory(path) || mkdir(path, 0755) == 0) return true;
    std::fprintf(stderr, "assetgen: cannot create %s: %s\n", path, std::strerror(errno));
    return false;
}

// iconNN.png, one per size; the install names them after the application.
bool WriteIcons(const char* dir) {
    if (!MakeFolder(dir)) return false;
    for (int i = 0; i < kIconSizeCount; ++i) {
        const std::string file = std::string(dir) + "/icon" + std::to_string(kIconSizes[i].size) + ".png";
        if (!WritePng(MakeIcon(kIconSizes[i]), file)) return false;
    }
    return true;
}

bool NeedsValue(const char* arg) {
    return std::strcmp(arg, "--out") == 0 || std::strcmp(arg, "--sheet") == 0 || std::strcmp(arg, "--icons") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* outDir = "media";
    const char* sheetFile = nullptr;
    const char* iconDir = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--sheet") == 0 && hasValue) {
            sheetFile = argv[++i];
        } else if (std::strcmp(argv[i], "--icons") == 0 && hasValue) {
            iconDir = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "assetgen: %s: %s\n", argv[i], NeedsValue(argv[i]) ? "needs a value" : "unknown argument");
            Usage(stderr);
            return 2;
        }
    }
    if (!MakeFolder(outDir)) return 1;
    if (!StartText()) return 1;

    std::vector<SheetItem> made;
    for (int i = 0; i < kPictureCount; ++i) {
        const PictureEntry& e = kPictures[i];
        Picture p = e.make(e.arg);
        if (!WritePng(p, std::string(outDir) + "/" + e.file)) return 1;
        made.push_back(SheetItem{e.file, p});
    }
    if (!WriteAllSounds(outDir)) return 1;
    if (sheetFile && !WriteSheet(made, sheetFile)) return 1;
    if (iconDir && !WriteIcons(iconDir)) return 1;
    EndText();
    std::printf("assetgen: wrote %d pictures and the sounds to %s%s%s%s%s\n", kPictureCount, outDir,
                sheetFile ? ", sheet " : "", sheetFile ? sheetFile : "", iconDir ? ", icons to " : "",
                iconDir ? iconDir : "");
    return 0;
}
