// days.h — the days whose stage this player has made, kept in days.txt in
// the data folder, so the records screen can show a day's best and the
// machine's time without making the stage again:
//
//   tovak-days 1
//   day <YYYY-MM-DD> <SHA-256 of the stage file, 64 lowercase hex> <machine's time in ms, 0 for none>
//
// One day a line; blank lines and lines starting with '#' are skipped.
#pragma once

const int DAYS_MAX = 64;  // the oldest day is forgotten for a new one
const int DAY_MACHINE_MS_MAX = 200000;

struct DayEntry { char date[11]; char stage[65]; int machineMs; };
struct DaysRecord {
    int count;
    DayEntry days[DAYS_MAX];
};
extern DaysRecord Days;

// Reads the text over an empty record; bad lines are skipped and counted,
// why gets the first ("line 3: ..."). A date given twice keeps the later line.
int ParseDays(const char* text, DaysRecord* out, char* why, int whySize);
int FormatDays(const DaysRecord& d, char* out, int size);  // length, or -1 when short
// At start-up, beside the records: a bad file is named in one stderr line,
// its good lines kept, the file left as it is until the first save keeps
// it aside as days.txt.bad. A day noted before the load is kept and saved.
void LoadDays(void);
// No days and no file read, as at program start (tests).
void ResetDays(void);
// The day's entry, or null ("2026-12-18").
const DayEntry* FindDay(const char* date);
// The day whose stage file has this SHA-256, or null: a run names its
// stage only so, and this says which day to make again to replay it.
const DayEntry* FindDayOfStage(const char* stageSha);
// A day's stage was made: remembered and, once the file was read, saved.
// 0, or -1 with why (a date or SHA-256 that is not one, or the save failed).
int NoteDayMade(const char* date, const char* stageSha, int machineMs, char* why, int whySize);
