#pragma once
// --run and --skip: choosing checks by name ("solver.two_four", and under a
// variant "stdin_file.solver__two_four") with shell globs, as fnmatch(3) reads
// them: '*' and '?' match any character, '.' included.
#include <string>
#include <vector>

#include "Checks.h"

namespace rovnice::conform {

// The checks that match one of `run` (every check when it is empty) and none of
// `skip`, in their order.
std::vector<Check> SelectChecks(const std::vector<Check>& checks, const std::vector<std::string>& run,
                                const std::vector<std::string>& skip);

}  // namespace rovnice::conform
