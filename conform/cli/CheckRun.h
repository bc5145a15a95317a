#pragma once
// Running the checks on a few threads at once and reporting each check in the
// order of the cases as soon as it and every check before it are done, so that
// only the checks in progress hold what their programs wrote: the tool's memory
// stays bounded by --jobs and --max-output, however many checks flood their output.
#include <cstddef>
#include <ostream>
#include <vector>

#include "CaseCheck.h"
#include "Checks.h"

namespace rovnice::conform {

// The checks done, in order, with their outcomes (without the bytes the programs
// wrote, which their reports have shown); a check that the tool's interruption
// cut short or never began is not among them.
struct ChecksDone {
  std::vector<Check> checks;
  std::vector<Outcome> outcomes;
};

// Runs every check, `jobs` at once; writes each report (a retried start, a check
// that differs or erred) to `out`, with a progress line on standard error when it
// is a terminal.
ChecksDone RunChecks(const std::vector<Check>& checks, const Settings& settings, unsigned jobs, std::ostream& out);

}  // namespace rovnice::conform
