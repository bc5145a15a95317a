/*
 * Parses case files and platform value files from text already in memory. ForEachLine reads the
 * line format both share: it joins continued values into one entry, passes keyword lines to one
 * callback and entries to another, and puts the file and line in front of their errors. In
 * ParseCaseFile the last element of `cases` is the one being filled: Apply writes entries into it,
 * and CheckCase judges it once the next case or the end of the text shows that it is complete.
 * ParsePlatformValues fills a map for each platform in the same way. The first mistake ends the
 * parse with a CaseFileError.
 */
#include "CaseFile.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <sstream>
#include <string_view>

#include "ByteText.h"
#include "WindowsParentSetUps.h"
#include "Words.h"

namespace rovnice::conform {
namespace {

// An empty key means that no entry is being collected. The line is the one the key stands on, even
// when the value continues below it.
struct Entry {
  std::string key;
  std::string value;
  int line = 0;
};

// The result is a view into the caller's text and must not outlive it. A carriage return is
// dropped only at the end, which lets files with CRLF line ends parse the same.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The ranges are spelled out so that the answer does not depend on the locale, as isalnum would,
// and bytes outside ASCII are refused.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Names become test names, and '-' would split a gtest filter, so only letters,
// digits and '_' are allowed.
void CheckName(std::string_view name, std::string_view what) {
  if (name.empty()) throw CaseFileError(std::string(what) + " needs a name");
  for (const char c : name) {
    if (!IsNameChar(c)) {
      throw CaseFileError(std::string(what) + " name " + QuoteStart(name) + " may hold only letters, digits and '_'");
    }
  }
}

// At most nine digits are taken, so the largest value, 999,999,999, fits a 32-bit int and the sum
// below cannot overflow. Signs and blanks are refused, so callers trim first. "42" becomes 4, then
// 4 * 10 + 2 = 42.
int ParseCount(std::string_view text, std::string_view what) {
  if (text.empty() || text.size() > 9) throw CaseFileError(std::string(what) + " must be a number");
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') throw CaseFileError(std::string(what) + " must be a number");
    value = value * 10 + (c - '0');
  }
  return value;
}

// Returns the pointer FindSetUp gives and copies nothing, which matters because TakesVariants
// compares set-ups by address.
const SetUp* ParseSetUp(Stream stream, std::string_view text) {
  const SetUp* setUp = FindSetUp(stream, text);
  if (setUp == nullptr) {
    throw CaseFileError(std::string(SetUpKey(stream)) + " " + QuoteStart(text) + " is none of " +
                        SetUpNames(stream));
  }
  return setUp;
}

// Each name must be a platform of platform.values, so that a misspelt one fails
// instead of leaving the case skipped everywhere.
std::vector<std::string> ParsePlatforms(std::string_view text, const std::vector<std::string>& known) {
  std::vector<std::string> platforms = SplitWords(text);
  if (platforms.empty()) throw CaseFileError("platforms needs at least one name");
  for (const std::string& platform : platforms) {
    if (std::find(known.begin(), known.end(), platform) != known.end()) continue;
    std::string list;
    for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
    throw CaseFileError("platforms: unknown platform " + QuoteStart(platform) + " (platform.values has " +
                        (list.empty() ? std::string("none") : list) + ")");
  }
  return platforms;
}

// Each word must be one the Windows parent launcher knows.
std::string ParseWindowsParent(std::string_view text) {
  const std::string list(text);
  if (list.empty() || list.find_first_of(" \t") != std::string::npos) {
    throw CaseFileError("windows-parent is one comma-separated list of set-ups");
  }
  std::size_t start = 0;
  // The `<=` makes the loop also look up the empty word after a trailing comma. For "a,b" the
  // start goes 0, 2, 4 and the loop ends; for "a," it goes 0, 2, and the word at 2 is empty.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string word = list.substr(start, comma - start);
    if (windows_parent::FindSetUpWord(word) == nullptr) {
      std::string known;
      for (const auto& entry : windows_parent::kSetUpWords) {
        known += (known.empty() ? "" : ", ") + std::string(entry.word);
      }
      throw CaseFileError("windows-parent: unknown set-up " + QuoteStart(word) + " (the launcher knows " + known + ")");
    }
    start = comma + 1;
  }
  return list;
}

// `total`: the bytes of the file's values so far, which are bounded together.
void Apply(Case& c, const Entry& entry, std::set<std::string>& seen, const std::vector<std::string>& platforms,
           std::size_t& total) {
  const std::string& key = entry.key;
  auto bytesOf = [&](Escapes escapes) {
    std::string bytes = ParseByteText(entry.value, escapes);
    // The total runs over all cases of the file, so many values below the limit can still exceed
    // it together.
    total += bytes.size();
    if (total > kLongestByteText) throw CaseFileError("the values of the file hold more than 64 MiB together");
    return bytes;
  };
  // Repeatable keys each append a step, in file order. Any other key may come once in a case;
  // `seen` holds only the current case's keys because ParseCaseFile clears it at each new case.
  const bool repeatable = key == "stdin" || key == "send" || key == "await" || key == "quiet";
  if (!repeatable && !seen.insert(key).second) throw CaseFileError(QuoteStart(key) + " given twice");
  if (key == "stdin" || key == "send") {
    c.steps.push_back({Step::Kind::Send, bytesOf(Escapes::Bytes), 0});
  } else if (key == "await") {
    c.steps.push_back({Step::Kind::Await, bytesOf(Escapes::Bytes), 0});
  } else if (key == "quiet") {
    c.steps.push_back({Step::Kind::Quiet, {}, ParseCount(Trim(entry.value), "quiet")});
  } else if (key == "stdin-from") {
    c.input = ParseSetUp(Stream::Input, Trim(entry.value));
  } else if (key == "stdout-to") {
    c.output = ParseSetUp(Stream::Output, Trim(entry.value));
  } else if (key == "stderr-to") {
    c.error = ParseSetUp(Stream::Error, Trim(entry.value));
  } else if (key == "end-input") {
    const std::string_view value = Trim(entry.value);
    if (value != "yes" && value != "no") throw CaseFileError("end-input is yes or no");
    c.endInput = value == "yes";
  } else if (key == "stdout") {
    c.expectedStdout = bytesOf(Escapes::Bytes);
  } else if (key == "stderr") {
    c.expectedStderr = bytesOf(Escapes::Bytes);
  } else if (key == "stderr-match") {
    c.stderrPattern = bytesOf(Escapes::Pattern);
  } else if (key == "exit") {
    const std::string_view value = Trim(entry.value);
    // A value that starts with a placeholder cannot be parsed yet, because the platform is known
    // only when the case runs; ReadExpectations fills and parses it then. "signal {N}" does not
    // start with a brace, so it is parsed here and refused.
    if (value.starts_with('{')) {
      c.expectedEndValue = value;
    } else {
      c.expectedEnd = ParseExpectedEnd(value);
    }
  } else if (key == "platforms") {
    c.platforms = ParsePlatforms(entry.value, platforms);
  } else if (key == "windows-parent") {
    c.windowsParent = ParseWindowsParent(Trim(entry.value));
  } else if (key == "program-name") {
    c.programName = bytesOf(Escapes::Bytes);
    // The length 3 is needed to include the NUL byte among the refused characters; without it the
    // string would end before that byte.
    if (c.programName.empty() || c.programName.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
      throw CaseFileError("program-name is a file name without a directory");
    }
  } else if (key == "program-path-length") {
    c.programPathLength = static_cast<std::size_t>(ParseCount(Trim(entry.value), "program-path-length"));
  } else if (key == "timeout") {
    c.timeoutSeconds = ParseCount(Trim(entry.value), "timeout");
  } else if (key == "drain-after") {
    c.drainAfterMilliseconds = ParseCount(Trim(entry.value), "drain-after");
  } else {
    throw CaseFileError("unknown key " + QuoteStart(key));
  }
}

// Combinations the runner cannot carry out are mistakes in the case.
void CheckCase(const Case& c) {
  if (c.expectedStderr && c.stderrPattern) throw CaseFileError("give stderr or stderr-match, not both");
  bool waits = false;
  for (const Step& step : c.steps) waits = waits || step.kind != Step::Kind::Send;
  // Plain sends work with input that is prepared beforehand, but every other step depends on the
  // program's progress and so on input fed live.
  if (waits && c.input->flow != Flow::Live) {
    throw CaseFileError("await, quiet, stop and continue need input fed while it runs");
  }
  bool awaits = false;
  for (const Step& step : c.steps) awaits = awaits || step.kind == Step::Kind::Await;
  if (awaits && c.output->flow != Flow::Live) throw CaseFileError("await needs stdout captured while it runs");
  if (!c.steps.empty() && c.input->flow == Flow::None) {
    throw CaseFileError("no input can be sent to stdin-from " + std::string(c.input->name));
  }
  // An empty expectedStdout cannot be told from one that was not given, so only a non-empty one is
  // refused.
  if (c.output->flow == Flow::None && !c.expectedStdout.empty()) throw CaseFileError("this stdout-to captures nothing");
  if (c.drainAfterMilliseconds && !c.output->readsLate) {
    throw CaseFileError("drain-after goes with stdout-to pipe-nonblocking-full");
  }
  // An explicit empty `stderr` is allowed here, since a stream that captures nothing agrees with
  // it.
  if (c.error->flow == Flow::None && (c.stderrPattern || (c.expectedStderr && !c.expectedStderr->empty()))) {
    throw CaseFileError("a closed stderr captures nothing");
  }
}

// The file name is escaped so that odd bytes in it cannot break up the message.
std::string Located(const std::string& file, int line, const std::string& what) {
  return EscapeBytes(file) + ":" + std::to_string(line) + ": " + what;
}

// Splits the text into entries; a line that starts with blanks and then a quote
// continues the value above it.
template <typename OnHeader, typename OnEntry>
void ForEachLine(const std::string& file, const std::string& text, OnHeader onHeader, OnEntry onEntry) {
  std::istringstream stream(text);
  std::string rawLine;
  int lineNumber = 0;
  Entry pending;
  // An entry is held back until a line shows that its value does not go on, then handed over once
  // and cleared. Errors therefore name the line of the key, not of the line that ended the entry.
  auto flush = [&] {
    if (pending.key.empty()) return;
    try {
      onEntry(pending);
    } catch (const CaseFileError& error) {
      throw CaseFileError(Located(file, pending.line, error.what()));
    }
    pending = Entry{};
  };
  while (std::getline(stream, rawLine)) {
    ++lineNumber;
    const std::string_view line = Trim(rawLine);
    // Blank lines and remarks are passed over before the flush, so they may stand between a value
    // and its continuation.
    if (line.empty() || line.front() == '#') continue;
    const bool indented = rawLine.front() == ' ' || rawLine.front() == '\t';
    if (indented && line.front() == '"') {
      if (pending.key.empty()) throw CaseFileError(Located(file, lineNumber, "a continued value without a key"));
      // The added blank keeps the pieces apart: `"a" * 3` continued by `"b"` becomes `"a" * 3
      // "b"`.
      pending.value += ' ';
      pending.value += line;
      continue;
    }
    // The pending entry must be delivered before this line is handled, or the last entry of one
    // case would land in the next and steps would change their order.
    flush();
    const std::size_t colon = line.find(':');
    const std::size_t blank = line.find_first_of(" \t");
    // A line is an entry only when its colon comes before its first blank. `exit: 3` has the colon
    // at 4 and the blank at 5, so it is an entry; in `exit : 3` the blank comes first and the line
    // goes to onHeader as a keyword line.
    if (colon == std::string_view::npos || (blank != std::string_view::npos && blank < colon)) {
      const std::string_view keyword = line.substr(0, blank);
      const std::string_view rest = blank == std::string_view::npos ? std::string_view{} : Trim(line.substr(blank));
      try {
        onHeader(keyword, rest, lineNumber);
      } catch (const CaseFileError& error) {
        throw CaseFileError(Located(file, lineNumber, error.what()));
      }
      continue;
    }
    pending.key = std::string(Trim(line.substr(0, colon)));
    pending.value = std::string(line.substr(colon + 1));
    pending.line = lineNumber;
  }
  // The last entry has no later line to push it out.
  flush();
}

}  // namespace

// Also used by ReadExpectations on a filled placeholder. "3" gives exit code 3 and "signal 9"
// gives signal 9; any other number of words, or another first word, throws.
ExpectedEnd ParseExpectedEnd(std::string_view text) {
  const std::vector<std::string> words = SplitWords(text);
  if (words.size() == 1) return {false, ParseCount(words[0], "exit")};
  if (words.size() == 2 && words[0] == "signal") return {true, ParseCount(words[1], "the signal")};
  throw CaseFileError("exit is a code, or \"signal N\"");
}

// Case names must be unique within the text, and `total` is never reset, so the size limit covers
// all cases together. `platforms` lists the names a case may use.
std::vector<Case> ParseCaseFile(const std::string& file, const std::string& suite, const std::string& text,
                                const std::vector<std::string>& platforms) {
  std::vector<Case> cases;
  std::set<std::string> names;
  std::set<std::string> seen;
  std::size_t total = 0;
  auto finish = [&] {
    // The first header finds no earlier case to check, and a text without cases gives an empty
    // result.
    if (cases.empty()) return;
    try {
      CheckCase(cases.back());
    } catch (const CaseFileError& error) {
      throw CaseFileError(Located(file, cases.back().line, error.what()));
    }
  };
  ForEachLine(
      file, text,
      [&](std::string_view keyword, std::string_view rest, int line) {
        // `stop` and `continue` are script steps of a word alone.
        if ((keyword == "stop" || keyword == "continue") && rest.empty() && !cases.empty()) {
          cases.back().steps.push_back({keyword == "stop" ? Step::Kind::Stop : Step::Kind::Continue, {}, 0});
          return;
        }
        if (keyword != "case") throw CaseFileError("expected \"case NAME\", \"key: value\", stop or continue");
        CheckName(rest, "a case");
        if (!names.insert(std::string(rest)).second) throw CaseFileError("case " + QuoteStart(rest) + " given twice");
        // This must run before the new case is pushed, because it checks cases.back(), which is
        // still the previous case here.
        finish();
        Case c;
        c.suite = suite;
        c.name = std::string(rest);
        c.file = file;
        c.line = line;
        cases.push_back(std::move(c));
        seen.clear();
      },
      [&](const Entry& entry) {
        if (cases.empty()) throw CaseFileError(QuoteStart(entry.key) + " before the first case");
        Apply(cases.back(), entry, seen, platforms, total);
      });
  finish();
  return cases;
}

PlatformValues ParsePlatformValues(const std::string& file, const std::string& text) {
  PlatformValues values;
  std::string platform;
  ForEachLine(
      file, text,
      [&](std::string_view keyword, std::string_view rest, int) {
        if (keyword != "platform") throw CaseFileError("expected \"platform NAME\" or \"NAME: value\"");
        CheckName(rest, "a platform");
        platform = std::string(rest);
        // The lookup alone creates the platform's map, so a platform without any values is still
        // listed. Naming a platform again goes on filling the same map.
        values[platform];
      },
      [&](const Entry& entry) {
        if (platform.empty()) throw CaseFileError("a value before the first \"platform NAME\"");
        CheckName(entry.key, "a value");
        std::string value = ParseByteText(entry.value, Escapes::Bytes);
        // The runner key is checked while parsing, so a misspelt kind is reported with its line.
        if (entry.key == kRunnerKey && value != "posix" && value != "wine") {
          throw CaseFileError(std::string(kRunnerKey) + " is \"posix\" or \"wine\", not " + QuoteStart(value));
        }
        // A key given again for the same platform replaces the earlier value.
        values[platform][entry.key] = std::move(value);
      });
  return values;
}

}  // namespace rovnice::conform
