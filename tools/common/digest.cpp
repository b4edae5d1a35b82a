/*
 * Condenses one pass of the game into a 64-bit number, so two runs can be compared pass by pass.
 * PassDigest hashes the game snapshot, then the presented draws, then the sound events since the
 * last digest or reset. Order counts, and reading the digest uses up those sound events.
 */
#include "common/digest.h"

#include <cstring>
#include <initializer_list>

#include "modes/snapshot.h"
#include "platform/fake/fake_platform.h"

namespace {

const uint64_t FNV_OFFSET = 1469598103934665603ULL;
const uint64_t FNV_PRIME = 1099511628211ULL;

// Index of the first sound event not yet included in a digest.
long long soundCursor;

void Mix(uint64_t* h, const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) *h = (*h ^ p[i]) * FNV_PRIME;
}

void MixInt(uint64_t* h, long long v) { Mix(h, &v, sizeof v); }

}  // namespace

void ResetPassDigest(void) { soundCursor = FakeSoundEventCount(); }

uint64_t PassDigest(void) {
    uint64_t h = FNV_OFFSET;
    GameSnapshot s;
    memset(&s, 0, sizeof s);  // the padding between fields hashes as zeros
    SaveGameSnapshot(&s);
    Mix(&h, &s, sizeof s);
    for (int i = 0; i < FakePresentedDrawCount(); ++i) {
        const FakeDraw& d = *FakePresentedDraw(i);
        // Fields are widened and hashed one by one, which keeps struct padding out of the result.
        for (long long v : {(long long)d.op, (long long)d.handle, (long long)d.x, (long long)d.y, (long long)d.x2,
                            (long long)d.y2, (long long)d.transparent, (long long)d.mirror, (long long)d.color,
                            (long long)d.fontSize})
            MixInt(&h, v);
        // Stops at the terminator, so leftover bytes behind a shorter text do not change the
        // digest.
        Mix(&h, d.text, strnlen(d.text, sizeof d.text));
    }
    long long end = FakeSoundEventCount();
    for (long long i = soundCursor; i < end; ++i) {
        const FakeSoundEvent* e = FakeSoundEventAt(i);
        if (!e) continue;
        MixInt(&h, e->op);
        MixInt(&h, e->handle);
        MixInt(&h, e->mode);
    }
    soundCursor = end;
    return h;
}
