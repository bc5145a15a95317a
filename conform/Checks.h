#pragma once
// The list of checks one run of the tool makes, and running them on a few
// threads at once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CaseCheck.h"

namespace rovnice::conform {

struct Check {
  const testing::Case* c = nullptr;
  std::optional<testing::Variant> variant;
  std::string name;  // suite.case, or variant.suite__case as the test suite names it
};

// Every case, and with `variants` every plain one again under each variant.
std::vector<Check> ListChecks(const std::vector<const testing::Case*>& cases, bool variants,
                              const std::string& platform);

// Calls work(i) for every i below count on up to `jobs` threads; returns when all
// are done. The first exception thrown is thrown again here.
void ForEachAtOnce(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work);

}  // namespace rovnice::conform
