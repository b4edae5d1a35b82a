// assetgen: writes every picture and sound of media/ from the sources in
// this folder. Run from the repository root; the output is the same bytes
// on every run, so the committed media/ can be checked against it.
//
//   assetgen [--out DIR] [--sheet FILE]
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"
#include "png_out.h"
#include "sheet.h"
#include "sounds.h"
#include "text.h"

namespace {

void Usage(FILE* to) { std::fprintf(to, "usage: assetgen [--out DIR] [--sheet FILE]\n"); }

bool IsDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    const char* outDir = "media";
    const char* sheetFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--sheet") == 0 && hasValue) {
            sheetFile = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "assetgen: %s: %s\n", argv[i],
                         (std::strcmp(argv[i], "--out") == 0 || std::strcmp(argv[i], "--sheet") == 0)
                             ? "needs a value"
                             : "unknown argument");
            Usage(stderr);
            return 2;
        }
    }
    if (!IsDirectory(outDir) && mkdir(outDir, 0755) != 0) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", outDir, std::strerror(errno));
        return 1;
    }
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
    EndText();
    std::printf("assetgen: wrote %d pictures and the sounds to %s%s%s\n", kPictureCount, outDir,
                sheetFile ? ", sheet " : "", sheetFile ? sheetFile : "");
    return 0;
}
