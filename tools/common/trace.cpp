/*
 * Writes the game's state as text, either a JSON object for one pass or a single closing summary.
 * TraceLine reads the global game, player, shot and enemy records and appends them field by field,
 * so the order of the calls is the order of the keys. The sound cursor belongs to the caller and
 * carries the place in the event list from one pass to the next.
 */
#include "common/trace.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/game_state.h"
#include "core/play_field.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

void AppendFloat(std::string* out, float value) {
    if (!std::isfinite(value)) {  // JSON has no NaN or infinity
        *out += "null";
        return;
    }
    // The shortest form of a float fits easily in 32 characters, so the result's error code is not
    // consulted.
    char text[32];
    std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    out->append(text, r.ptr);
}

namespace {

// `first` leaves out the comma for the field that opens an object. Names are written without
// escaping, so they must be plain text.
void Field(std::string* out, const char* name, long long value, bool first = false) {
    if (!first) *out += ',';
    *out += '"';
    *out += name;
    *out += "\":";
    *out += std::to_string(value);
}

// This one writes its comma unconditionally and cannot open an object, which is why the player's x
// is written by hand in TraceLine.
void FloatField(std::string* out, const char* name, float value) {
    *out += ",\"";
    *out += name;
    *out += "\":";
    AppendFloat(out, value);
}

}  // namespace

std::string SoundName(const char* file) {
    const char* base = file;
    for (const char* p = file; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    // Searched from the base name, so a dot in a folder does not count: "a.b/gun" gives "gun".
    const char* dot = std::strrchr(base, '.');
    return dot ? std::string(base, dot) : std::string(base);
}

std::string TraceLine(long long pass, long long* soundCursor) {
    const GameStateRecord& g = GameState;
    std::string out = "{";
    Field(&out, "pass", pass, true);
    Field(&out, "tick", FakeTicks());
    Field(&out, "ms", NowMillis());
    Field(&out, "scene", g.scene);
    Field(&out, "stageIndex", g.stageIndex);
    Field(&out, "difficulty", g.difficulty);
    Field(&out, "lives", g.lives);
    Field(&out, "score", g.score);
    Field(&out, "timeLeft", g.timeLeft);
    Field(&out, "frameCounter", frameCounter);
    FloatField(&out, "cameraX", cameraX);

    const ActorRecord& p = PlayerState;
    out += ",\"player\":{";
    out += "\"x\":";
    AppendFloat(&out, p.x);
    FloatField(&out, "y", p.y);
    FloatField(&out, "vx", p.vx);
    FloatField(&out, "vy", p.vy);
    Field(&out, "gravityOn", p.gravityOn);
    Field(&out, "mirrored", p.mirrored);
    out += "},\"shots\":[";
    bool first = true;
    // Empty slots are left out, so the slot number, not the place in the array, tells which shot
    // is which from one line to the next.
    for (int i = 0; i < SHOT_SLOTS; ++i) {
        if (!ShotPool[i].active) continue;
        out += first ? "{" : ",{";
        first = false;
        Field(&out, "slot", i, true);
        FloatField(&out, "x", ShotPool[i].x);
        FloatField(&out, "y", ShotPool[i].y);
        out += '}';
    }
    out += "],\"enemies\":[";
    first = true;
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        const EnemySlot& e = EnemyPool[i];
        if (!e.active) continue;
        out += first ? "{" : ",{";
        first = false;
        Field(&out, "slot", i, true);
        Field(&out, "kind", e.kind);
        FloatField(&out, "x", e.x);
        FloatField(&out, "y", e.y);
        Field(&out, "hp", e.hp);
        Field(&out, "mirrored", e.mirrored);
        Field(&out, "gravityOn", e.gravityOn);
        out += '}';
    }
    out += "],\"sounds\":[";
    first = true;
    long long end = FakeSoundEventCount();
    // With the cursor at 4 and 7 events in all, events 4, 5 and 6 are looked at and the next call
    // starts at 7. Events other than plays are passed over for good.
    for (long long i = *soundCursor; i < end; ++i) {
        const FakeSoundEvent* e = FakeSoundEventAt(i);
        if (!e || e->op != FAKE_SOUND_PLAY) continue;
        out += first ? "\"" : ",\"";
        first = false;
        out += SoundName(FakeHandleFile(e->handle));
        out += '"';
    }
    *soundCursor = end;
    out += "]}";
    return out;
}

// The stage is printed counting from 1, while the trace line gives the raw index.
std::string SummaryLine(long long passes) {
    const GameStateRecord& g = GameState;
    std::string out = "passes " + std::to_string(passes) + ", ticks " +
                      std::to_string(FakeTicks()) + ", scene " + std::to_string(g.scene) +
                      ", stage " + std::to_string(g.stageIndex + 1) + ", lives " +
                      std::to_string(g.lives) + ", score " + std::to_string(g.score) +
                      ", timeLeft " + std::to_string(g.timeLeft) + ", player x ";
    AppendFloat(&out, PlayerState.x);
    out += " y ";
    AppendFloat(&out, PlayerState.y);
    return out;
}
