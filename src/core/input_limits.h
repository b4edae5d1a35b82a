// How much of a file from outside the game reads before it refuses it: a
// stage, a run, the player's records and settings. Every reader stops at
// its bound while it reads, on the desktop, in the tools and in the page;
// the page gets these lines at build time (src/platform/web/limits_js.py,
// which also checks that each refusal's words name its bound), so a file
// is refused in the same words everywhere.
#pragma once

// A stage file is read this far: the widest stage is 12 lines of 255
// tiles and CR LF (3084 bytes), and a file up to this size is answered
// with the line and column at fault. Past it, the file is refused unread.
const int STAGE_FILE_MAX_BYTES = 64 * 1024;
const char* const STAGE_FILE_TOO_LONG = "too long to be a stage file (more than 64 KiB)";

// A run file holds at most 8192 passes on lines of at most 255 bytes, and
// the player's comments: room for every run the game can play.
const int RUN_FILE_MAX_BYTES = 4 << 20;
const char* const RUN_FILE_TOO_LONG = "longer than 4194304 bytes, not a run file";

// The player's own files: a full records table is about 6 kB, and both
// leave room for comments written by hand. A longer one is refused by the
// reader of the player's files, which names the bound ("records.txt:
// longer than the 65536 bytes it may hold").
const int RECORDS_FILE_MAX_BYTES = 64 * 1024;
const int SETTINGS_FILE_MAX_BYTES = 8 * 1024;
