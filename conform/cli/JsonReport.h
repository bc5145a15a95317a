#pragma once
// --json FILE: one record per check, for scripts that grade many programs. The
// file is one JSON array; each record holds the check's name, its file and line,
// its outcome (passed, differed, error, skipped), the reason (why it was skipped
// or erred, or its first difference), the first differing stream ("stdout",
// "stderr") and the offset of its first differing byte, and the program's end
// and the expected one (exit_code or signal; null where there is none).
#include <string>
#include <vector>

#include "CaseCheck.h"
#include "Checks.h"

namespace rovnice::conform {

// Throws std::runtime_error when the file cannot be written.
void WriteJson(const std::string& path, const std::vector<Check>& checks, const std::vector<Outcome>& outcomes,
               const Settings& settings);

}  // namespace rovnice::conform
