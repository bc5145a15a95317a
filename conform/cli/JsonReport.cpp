/*
 * Writes a run's outcomes as one JSON array, with an object per check in the order given.
 * WriteJson has Record build each object as text from small helpers, in which an absent value
 * becomes null. Checks and outcomes are matched by index, so there must be an outcome for every
 * check.
 */
#include "JsonReport.h"

#include <fstream>
#include <optional>
#include <stdexcept>

#include "JsonText.h"

namespace rovnice::conform {
namespace {

std::string Number(std::optional<long long> value) { return value ? std::to_string(*value) : "null"; }

std::string Text(const std::optional<std::string>& value) { return value ? JsonString(*value) : "null"; }

// The order decides: a skipped check is called skipped whatever else its outcome holds, and an
// error is ruled out before passed or differed is chosen.
const char* OutcomeWord(const Outcome& outcome) {
  if (outcome.skipped) return "skipped";
  if (outcome.Erred()) return "error";
  return outcome.Passed() ? "passed" : "differed";
}

// Why it was skipped, why it erred, or its first problem or difference: the first line.
std::optional<std::string> Reason(const Outcome& outcome) {
  if (outcome.skipped) return outcome.skipped;
  const std::string* first = !outcome.problems.empty()      ? &outcome.problems.front()
                             : !outcome.differences.empty() ? &outcome.differences.front()
                                                            : nullptr;
  if (first == nullptr) return std::nullopt;
  // Without a newline find returns npos, and substr then takes the whole text.
  return first->substr(0, first->find('\n'));
}

// "exit_code": N, "signal": N (or null) for an end.
std::string End(const std::string& prefix, std::optional<long long> exitCode, std::optional<long long> signal) {
  // With prefix "expected_", exit code 3 and no signal this gives "expected_exit_code": 3,
  // "expected_signal": null. No comma follows; Record adds its own.
  std::string text = "\"";
  text += prefix;
  text += "exit_code\": ";
  text += Number(exitCode);
  text += ", \"";
  text += prefix;
  text += "signal\": ";
  text += Number(signal);
  return text;
}

std::string ActualEnd(const Outcome& outcome) {
  const RunResult& result = outcome.result;
  // A skipped or erred check has no end to show, so both fields are null; otherwise exactly one of
  // them is set.
  const bool ended = !outcome.skipped && !result.Erred();
  return End("", ended && result.exited ? std::optional<long long>(result.exitCode) : std::nullopt,
             ended && !result.exited ? std::optional<long long>(result.signal) : std::nullopt);
}

std::string ExpectedEndOf(const Check& check, const Settings& settings) {
  try {
    const ExpectedEnd end = ReadExpectations(*check.c, settings).end;
    return End("expected_", end.bySignal ? std::nullopt : std::optional<long long>(end.value),
               end.bySignal ? std::optional<long long>(end.value) : std::nullopt);
  } catch (const std::exception&) {
    return End("expected_", std::nullopt, std::nullopt);  // a value the platform lacks; the reason says so
  }
}

std::string Record(const Check& check, const Outcome& outcome, const Settings& settings) {
  const auto& difference = outcome.firstDifference;
  const std::string stream = difference ? JsonString(difference->first) : "null";
  const std::string offset = difference ? std::to_string(difference->second) : "null";
  return "{\"name\": " + JsonString(check.Name()) + ", \"file\": " + JsonString(check.c->file) +
         ", \"line\": " + std::to_string(check.c->line) + ", \"outcome\": \"" + OutcomeWord(outcome) +
         "\", \"reason\": " + Text(Reason(outcome)) +
         ", \"stream\": " + stream + ", \"offset\": " + offset + ", " +
         ActualEnd(outcome) + ", " + ExpectedEndOf(check, settings) + "}";
}

}  // namespace

void WriteJson(const std::string& path, const std::vector<Check>& checks, const std::vector<Outcome>& outcomes,
               const Settings& settings) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << "[";
  for (std::size_t i = 0; i < checks.size(); ++i) {
    // The comma goes before every record but the first, since JSON allows none after the last.
    out << (i == 0 ? "\n  " : ",\n  ") << Record(checks[i], outcomes[i], settings);
  }
  out << "\n]\n";
  // Flushing here brings out a failed write, such as on a full disk, which the stream's destructor
  // would not report.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace rovnice::conform
