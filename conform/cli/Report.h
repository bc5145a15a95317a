#pragma once
// What the tool tells a person: a progress line on a terminal, each difference
// in full, and a summary.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "CaseCheck.h"
#include "Checks.h"

namespace rovnice::conform {

struct Tally {
  std::size_t passed = 0;
  std::size_t differed = 0;  // a failed step counts too
  std::size_t errors = 0;    // a timeout, a stream past the cap, a failed start: Outcome::Erred
  std::size_t skipped = 0;
};

Tally Count(const std::vector<Outcome>& outcomes);

// "3 errors", "1 error".
std::string CountOf(std::size_t count, const char* what);

// "[37/145] 1 differs, 0 errors" in place on standard error when it is a terminal
// (`onTerminal`); nothing otherwise.
class Progress {
 public:
  Progress(std::size_t total, bool onTerminal) : total_(total), onTerminal_(onTerminal) {}
  void Done(const Outcome& outcome);
  void Show();   // again, after a report was written below it
  void Clear();  // before a report is written

 private:
  std::size_t total_;
  bool onTerminal_;
  std::size_t done_ = 0;
  std::size_t differed_ = 0;
  std::size_t errors_ = 0;
};

// A check that differs: its name and where its case is written, the bytes it sent,
// each problem of the run and each difference (the first differing byte of a
// stream, the ends when they differ).
void WriteDifference(std::ostream& out, const Check& check, const Outcome& outcome);

// passed, differed, errors, skipped with each reason and how many it skipped.
void WriteSummary(std::ostream& out, const std::vector<Check>& checks, const std::vector<Outcome>& outcomes);

}  // namespace rovnice::conform
