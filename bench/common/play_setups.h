// Play-field moments the benchmarks measure, set up through the game's own
// records after a normal start-up (assets and fonts loaded).
#pragma once

// A busy play frame of stage `stageNumber`: every visible tile, the player
// on screen, all five shots in flight, a dozen enemies on screen, the HUD
// with lives and score, and the numeral of the last five seconds.
void SetUpBusyPlayFrame(int stageNumber);

// The heaviest world pass there can be: all enemy slots in use and in
// range (none culled), all five shots in flight.
void SetUpFullPools(int stageNumber);
