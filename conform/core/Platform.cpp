/*
 * Looks up a platform's section of values and puts those values into text. FindPlatform copies the
 * section into a Platform, so the result does not depend on the map it came from; FillPlaceholders
 * reads that copy in one pass from left to right. A missing platform or name throws CaseFileError.
 */
#include "Platform.h"

#include "ByteText.h"

namespace rovnice::conform {
namespace {

bool StartsName(char c) { return c >= 'A' && c <= 'Z'; }
bool ContinuesName(char c) { return StartsName(c) || (c >= '0' && c <= '9') || c == '_'; }

std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

}  // namespace

std::vector<std::string> PlatformNames(const PlatformValues& values) {
  std::vector<std::string> names;
  for (const auto& entry : values) names.push_back(entry.first);
  return names;
}

Platform FindPlatform(const PlatformValues& values, const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) {
    throw CaseFileError("no platform " + QuoteStart(name) + " in platform.values (it has " +
                        Listed(PlatformNames(values)) + ")");
  }
  Platform platform;
  platform.name = name;
  platform.values = found->second;
  const auto runner = platform.values.find(kRunnerKey);
  // A section without this key, or with another value, leaves wine false.
  platform.wine = runner != platform.values.end() && runner->second == "wine";
  return platform;
}

std::string FillPlaceholders(const std::string& text, const Platform& platform) {
  std::string filled;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('{', pos);
    // A brace that opens no name is ordinary text: it is copied and the search goes on right after
    // it.
    if (open == std::string::npos || open + 1 >= text.size() || !StartsName(text[open + 1])) {
      const std::size_t end = open == std::string::npos ? text.size() : open + 1;
      filled.append(text, pos, end - pos);
      pos = end;
      continue;
    }
    std::size_t close = open + 1;
    while (close < text.size() && ContinuesName(text[close])) ++close;
    // Resumes at the character that broke the name, since it may open a placeholder itself: in
    // "{AB{CD}" the "{AB" is copied and {CD} is replaced.
    if (close >= text.size() || text[close] != '}') {
      filled.append(text, pos, close - pos);
      pos = close;
      continue;
    }
    const std::string name = text.substr(open + 1, close - open - 1);
    const auto value = platform.values.find(name);
    if (value == platform.values.end()) {
      throw CaseFileError("no value of {" + name + "} for the platform " + platform.name);
    }
    filled.append(text, pos, open - pos);
    // The value is not scanned again, so braces in it stay.
    filled += value->second;
    pos = close + 1;
  }
  return filled;
}

}  // namespace rovnice::conform
