#pragma once
// A JUnit XML report of one run, for CI systems: one testcase per check, a
// failure with the differences, an error for a check that could not be made (a
// timeout, a stream past the cap, a failed start), a skipped element with the reason.
#include <string>
#include <vector>

#include "CaseCheck.h"
#include "Checks.h"

namespace rovnice::conform {

// Throws std::runtime_error when the file cannot be written.
void WriteJUnit(const std::string& path, const std::vector<Check>& checks,
                const std::vector<Outcome>& outcomes);

}  // namespace rovnice::conform
