// Stops the generator with one line on stderr naming what went wrong.
#pragma once

[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
