/*
 * Prints a printf-style message after the tool's name, ends the line and exits with status 1.
 */
#include "fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Fail(const char* format, ...) {
    std::fprintf(stderr, "assetgen: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::exit(1);
}
