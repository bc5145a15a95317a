/*
 * Filters a list of checks by matching each check's full name against shell globs, keeping the
 * list's order.
 */
#include "CheckSelection.h"

#include <fnmatch.h>

#include <algorithm>

namespace rovnice::conform {

std::vector<Check> SelectChecks(const std::vector<Check>& checks, const std::vector<std::string>& run,
                                const std::vector<std::string>& skip) {
  std::vector<Check> chosen;
  for (const Check& check : checks) {
    const std::string name = check.Name();
    const auto matches = [&name](const std::string& glob) { return ::fnmatch(glob.c_str(), name.c_str(), 0) == 0; };
    const bool wanted = run.empty() || std::any_of(run.begin(), run.end(), matches);
    // A skip match outweighs a run match, and an empty skip list excludes nothing.
    if (wanted && std::none_of(skip.begin(), skip.end(), matches)) chosen.push_back(check);
  }
  return chosen;
}

}  // namespace rovnice::conform
