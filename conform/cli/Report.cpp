/*
 * Turns check outcomes into text for a person. Progress keeps running counts and redraws one line
 * on standard error, while WriteDifference and WriteSummary write to the caller's stream. The
 * summary does not use the counts of Progress: it tallies the outcomes anew through Count, which
 * main also uses to choose the exit status.
 */
#include "Report.h"

#include <cstdio>
#include <map>

#include "ByteText.h"

namespace rovnice::conform {
namespace {

constexpr std::size_t kSentShown = 200;  // bytes of the input shown in a report

// The bytes the run sent to standard input, as far as its script got.
std::string WhatItSent(const std::string& sent) {
  // The cut is made on raw bytes before quoting, so no escape is split. An input of 500 bytes
  // shows its first 200, then "... (500 bytes)".
  if (sent.empty()) return "nothing";
  const bool cut = sent.size() > kSentShown;
  return QuoteBytes(std::string_view(sent).substr(0, kSentShown)) +
         (cut ? "... (" + std::to_string(sent.size()) + " bytes)" : "");
}

// Indents every line, not just the first, so a problem or difference of several lines stays under
// its check: "a\nb" becomes "  a\n  b".
std::string Indented(const std::string& text) {
  std::string indented = "  ";
  for (const char ch : text) {
    indented += ch;
    if (ch == '\n') indented += "  ";
  }
  return indented;
}

}  // namespace

// Each outcome lands in exactly one field, so the four add up to the number of outcomes.
Tally Count(const std::vector<Outcome>& outcomes) {
  Tally tally;
  for (const Outcome& outcome : outcomes) {
    if (outcome.skipped) {
      ++tally.skipped;
    } else if (outcome.Erred()) {
      ++tally.errors;
    } else if (outcome.Passed()) {
      ++tally.passed;
    } else {
      ++tally.differed;
    }
  }
  return tally;
}

std::string CountOf(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// A skipped check moves only done_, so the line can still reach its total. The counters have no
// lock, so calls must not overlap.
void Progress::Done(const Outcome& outcome) {
  ++done_;
  if (outcome.Erred()) {
    ++errors_;
  } else if (!outcome.skipped && !outcome.Passed()) {
    ++differed_;
  }
  Show();
}

void Progress::Show() {
  // Nothing is drawn before the first check is done; Clear tests the same condition, so it erases
  // only a line that was drawn.
  if (!onTerminal_ || done_ == 0) return;
  std::fprintf(stderr, "\r[%zu/%zu] %zu differ%s, %s", done_, total_, differed_, differed_ == 1 ? "s" : "",
               CountOf(errors_, "error").c_str());
  std::fflush(stderr);
}

void Progress::Clear() {
  // The carriage return goes to the first column, and the escape sequence erases from there to the
  // end of the line.
  if (onTerminal_ && done_ > 0) std::fputs("\r\033[K", stderr);
}

void WriteDifference(std::ostream& out, const Check& check, const Outcome& outcome) {
  out << (outcome.Erred() ? "ERROR " : "DIFFERS ") << check.Name() << "  (" << check.c->file << ":" << check.c->line
      << ")\n";
  out << "  sent: " << WhatItSent(outcome.result.sent) << "\n";
  // A different end is one of the differences; an end that matches is not shown.
  for (const std::string& problem : outcome.problems) out << Indented(problem) << "\n";
  for (const std::string& difference : outcome.differences) out << Indented(difference) << "\n";
  if (!outcome.emulatorStderr.empty()) {
    out << "  the emulator wrote on standard error: " << QuoteBytes(outcome.emulatorStderr) << "\n";
  }
}

void WriteSummary(std::ostream& out, const std::vector<Check>& checks, const std::vector<Outcome>& outcomes) {
  const Tally tally = Count(outcomes);
  out << CountOf(checks.size(), "check") << ": " << tally.passed << " passed, " << tally.differed << " differed, "
      << CountOf(tally.errors, "error") << ", " << tally.skipped << " skipped\n";
  // The map merges equal reasons and sorts them, so their order does not depend on which check
  // came first.
  std::map<std::string, std::size_t> reasons;
  for (const Outcome& outcome : outcomes) {
    if (outcome.skipped) ++reasons[*outcome.skipped];
  }
  for (const auto& [reason, count] : reasons) out << "  skipped " << count << ": " << reason << "\n";
}

}  // namespace rovnice::conform
