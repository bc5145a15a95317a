// The case-file reader on any text: case files are written by people who check
// their own programs, so the reader must take anything. Every text either gives
// cases whose names, set-ups and scripts the runner can carry out, or fails with a
// message that names its line and holds only printable ASCII; the same text read
// as platform.values likewise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ByteText.h"
#include "CaseFile.h"
#include "Platform.h"

namespace {

using namespace rovnice::conform;

const std::vector<std::string> kPlatforms = {"linux", "wasm", "windows"};

[[noreturn]] void Fail(const std::string& text, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", QuoteStart(text, 200).c_str(), what.c_str());
  std::abort();
}

// A message a person reads on a terminal: printable ASCII, the place first, short.
void CheckMessage(const std::string& text, const std::string& message, const std::string& file) {
  for (const char c : message) {
    if (c < 32 || c > 126) Fail(text, "a raw byte in the message " + QuoteBytes(message));
  }
  if (message.rfind(file + ":", 0) != 0) Fail(text, "the message names no place: " + QuoteBytes(message));
  if (message.size() > 1000) Fail(text, "a message of " + std::to_string(message.size()) + " bytes");
}

bool IsName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

void CheckCases(const std::string& text, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    if (!IsName(c.name)) Fail(text, "a case named " + QuoteBytes(c.name));
    if (c.input == nullptr || c.output == nullptr || c.error == nullptr) Fail(text, "a case without a set-up");
    if (c.expectedStderr && c.stderrPattern) Fail(text, "both stderr and stderr-match");
    for (const std::string& platform : c.platforms) {
      if (std::find(kPlatforms.begin(), kPlatforms.end(), platform) == kPlatforms.end()) {
        Fail(text, "an unknown platform " + QuoteBytes(platform));
      }
    }
    for (const Step& step : c.steps) {
      if (step.kind != Step::Kind::Send && c.input->flow != Flow::Live) Fail(text, "a script on stored input");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    CheckCases(text, ParseCaseFile("fuzz.cases", "fuzz", text, kPlatforms));
  } catch (const CaseFileError& error) {
    CheckMessage(text, error.what(), "fuzz.cases");
  }
  try {
    const PlatformValues values = ParsePlatformValues("platform.values", text);
    for (const std::string& name : PlatformNames(values)) {
      if (!IsName(name)) Fail(text, "a platform named " + QuoteBytes(name));
      FindPlatform(values, name);
    }
  } catch (const CaseFileError& error) {
    CheckMessage(text, error.what(), "platform.values");
  }
  return 0;
}
