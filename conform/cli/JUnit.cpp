#include "JUnit.h"

#include <fstream>
#include <stdexcept>

#include "Report.h"

namespace rovnice::conform {
namespace {

// XML 1.0 text: the five special characters escaped, and any other control byte
// (which XML cannot carry at all) and any byte above 126 shown as '?'. The
// differences themselves already show such bytes as \xHH.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += (byte < 32 && c != '\n' && c != '\t') || byte > 126 ? '?' : c;
    }
  }
  return escaped;
}

std::string FailureText(const Outcome& outcome) {
  std::string text;
  for (const std::string& problem : outcome.problems) text += problem + "\n";
  for (const std::string& difference : outcome.differences) text += difference + "\n";
  return text;
}

}  // namespace

void WriteJUnit(const std::string& path, const std::vector<Check>& checks,
                const std::vector<Outcome>& outcomes) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  const Tally tally = Count(outcomes);
  const std::string counts = " tests=\"" + std::to_string(checks.size()) + "\" failures=\"" +
                             std::to_string(tally.differed) + "\" errors=\"" + std::to_string(tally.errors) +
                             "\" skipped=\"" + std::to_string(tally.skipped) + "\"";
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<testsuites name=\"rovnice-conform\"" << counts << ">\n";
  out << "  <testsuite name=\"rovnice-conform\"" << counts << ">\n";
  for (std::size_t i = 0; i < checks.size(); ++i) {
    out << "    <testcase classname=\"" << Escaped(checks[i].group) << "\" name=\"" << Escaped(checks[i].test)
        << "\"";
    const Outcome& outcome = outcomes[i];
    if (outcome.skipped) {
      out << ">\n      <skipped message=\"" << Escaped(*outcome.skipped) << "\"/>\n    </testcase>\n";
    } else if (!outcome.Passed()) {
      // A check that could not be made is an error; one whose program differs, a failure.
      const char* element = outcome.Erred() ? "error" : "failure";
      const std::string text = FailureText(outcome);
      out << ">\n      <" << element << " message=\"" << Escaped(text.substr(0, text.find('\n'))) << "\">"
          << Escaped(text) << "</" << element << ">\n    </testcase>\n";
    } else {
      out << "/>\n";
    }
  }
  out << "  </testsuite>\n</testsuites>\n";
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace rovnice::conform
