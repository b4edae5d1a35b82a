// The page has no processes: a candidate's phases are proven in the
// worker, one after another.
#include "stagecheck/daily.h"

bool ProveCandidate(const SimOptions& sim, const DayOptions& options, int candidate,
                    PhaseOutcome outcomes[DAY_PHASES]) {
    return ProvePhasesInTurn(sim, options, candidate, outcomes);
}
