#include "Case.h"

#include <algorithm>

#include "ByteText.h"

namespace rovnice::conform {
namespace {

bool StartsName(char c) { return c >= 'A' && c <= 'Z'; }
bool ContinuesName(char c) { return StartsName(c) || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

bool Case::RunsOn(const std::string& platform) const {
  return platforms.empty() || std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
}

std::string FillPlaceholders(const std::string& text, const PlatformValues& values,
                             const std::string& platform) {
  std::string filled;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string::npos || open + 1 >= text.size() || !StartsName(text[open + 1])) {
      const std::size_t end = open == std::string::npos ? text.size() : open + 1;
      filled.append(text, pos, end - pos);
      pos = end;
      continue;
    }
    std::size_t close = open + 1;
    while (close < text.size() && ContinuesName(text[close])) ++close;
    if (close >= text.size() || text[close] != '}') {
      filled.append(text, pos, close - pos);
      pos = close;
      continue;
    }
    const std::string name = text.substr(open + 1, close - open - 1);
    const auto platformIt = values.find(platform);
    if (platformIt == values.end() || !platformIt->second.contains(name)) {
      throw CaseFileError("no value of {" + name + "} for the platform " + platform);
    }
    filled.append(text, pos, open - pos);
    filled += platformIt->second.at(name);
    pos = close + 1;
  }
  return filled;
}

}  // namespace rovnice::conform
