// The buckets' names, shared with the floor program, which times its own
// steps under the same names so each step's floor stands beside it.
#include "startup_probes.h"

const char* const PROBE_NAMES[PROBE_BUCKETS] = {
    "SDL video and events init (display connection)",
    "SDL game controller init",
    "SDL audio init",
    "window creation",
    "renderer creation",
    "refresh-rate measurement (presents during start-up)",
    "presenting the first frames",
    "audio device open",
    "PNG decoding (36 pictures, 5 strips)",
    "PNG decoding on the picture decoder thread",
    "texture creation",
    "WAV decode check (13 sounds)",
    "WAV load into the mixer (13 sounds; on its own thread)",
    "fontconfig (config, caches, matching)",
    "font opening (TrueType)",
    "text rasterising",
};
