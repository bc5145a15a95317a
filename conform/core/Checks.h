#pragma once
// The checks of one run, each with its name: every case (`file.case`), and each
// case that takes variants once more under each handle variant
// (`variant.file__case`). The suite and the tool list and name them here alike.
#include <optional>
#include <string>
#include <vector>

#include "CaseCheck.h"

namespace rovnice::conform {

struct Check {
  const Case* c = nullptr;
  std::optional<Variant> variant;
  std::string group;  // the case file's name, or the variant's
  std::string test;   // the case's name, or file__case under a variant
  std::string Name() const { return group + "." + test; }
};

// One check per case.
std::vector<Check> CaseChecks(const std::vector<const Case*>& cases);

// One check per variant and case that takes variants and runs on the platform.
std::vector<Check> VariantChecks(const std::vector<const Case*>& cases, const Platform& platform);

}  // namespace rovnice::conform
