#include "Report.h"

#include <cstdio>
#include <map>

#include "ByteText.h"

namespace rovnice::conform {
namespace {

constexpr std::size_t kSentShown = 200;  // bytes of the input shown in a report

std::string WhatItSends(const Case& c) {
  std::string sent;
  for (const Step& step : c.steps) sent += step.bytes;
  const bool cut = sent.size() > kSentShown;
  return QuoteBytes(sent.substr(0, kSentShown)) + (cut ? "... (" + std::to_string(sent.size()) + " bytes)" : "");
}

std::string DescribeExpectedEnd(const Case& c) {
  if (!c.expectedEndValue.empty()) return "exit: " + c.expectedEndValue;
  return c.expectedEnd.bySignal ? "killed by signal " + std::to_string(c.expectedEnd.value)
                                : "exit code " + std::to_string(c.expectedEnd.value);
}

std::string Indented(const std::string& text) {
  std::string indented = "  ";
  for (const char ch : text) {
    indented += ch;
    if (ch == '\n') indented += "  ";
  }
  return indented;
}

}  // namespace

Tally Count(const std::vector<Outcome>& outcomes) {
  Tally tally;
  for (const Outcome& outcome : outcomes) {
    if (outcome.skipped) {
      ++tally.skipped;
    } else if (outcome.Passed()) {
      ++tally.passed;
    } else {
      ++tally.differed;
    }
  }
  return tally;
}

void Progress::Done(bool differed) {
  ++done_;
  if (differed) ++differed_;
  if (!onTerminal_) return;
  std::fprintf(stderr, "\r[%zu/%zu] %zu differ%s", done_, total_, differed_, differed_ == 1 ? "s" : "");
  std::fflush(stderr);
}

void Progress::Clear() {
  if (onTerminal_ && done_ > 0) std::fputs("\r\033[K", stderr);
}

void WriteDifference(std::ostream& out, const Check& check, const Outcome& outcome) {
  out << "DIFFERS " << check.Name() << "  (" << outcome.where << ")\n";
  out << "  sends: " << WhatItSends(*check.c) << "\n";
  for (const std::string& problem : outcome.problems) out << Indented(problem) << "\n";
  for (const std::string& difference : outcome.differences) out << Indented(difference) << "\n";
  out << "  ended: " << DescribeEnd(outcome.result) << "; expected " << DescribeExpectedEnd(*check.c) << "\n";
  if (!outcome.emulatorStderr.empty()) {
    out << "  the emulator wrote on standard error: " << QuoteBytes(outcome.emulatorStderr) << "\n";
  }
}

void WriteSummary(std::ostream& out, const std::vector<Check>& checks, const std::vector<Outcome>& outcomes) {
  const Tally tally = Count(outcomes);
  out << checks.size() << " checks: " << tally.passed << " passed, " << tally.differed << " differed, "
      << tally.skipped << " skipped\n";
  std::map<std::string, std::size_t> reasons;
  for (const Outcome& outcome : outcomes) {
    if (outcome.skipped) ++reasons[*outcome.skipped];
  }
  for (const auto& [reason, count] : reasons) out << "  skipped " << count << ": " << reason << "\n";
}

}  // namespace rovnice::conform
