#pragma once
// Random dialogues: one line of two numbers of every shape (long mantissas,
// fractions, huge and tiny exponents, zeros, signs), now and then a rejected
// token; seeded, so that a run can be repeated. Each becomes a case whose
// expected bytes and exit code are what a reference program gives.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "CaseCheck.h"

namespace rovnice::conform {

// `count` input lines from `seed`; the same seed gives the same lines everywhere.
std::vector<std::string> RandomInputs(std::size_t count, std::uint64_t seed);

// The case of one input line: sent as the line and an empty line, expecting the
// reference's standard output and exit code (standard error is not compared: a
// failure report names an address that differs between builds). Throws
// std::runtime_error when the reference cannot be run.
Case DialogueCase(std::size_t index, const std::string& line, const std::vector<std::string>& reference,
                           std::chrono::seconds timeout);

}  // namespace rovnice::conform
