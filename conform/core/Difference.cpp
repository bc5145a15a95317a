/*
 * Finds the first differing byte and prints a window of both sides from one common start, so the
 * two lines begin at the same offset.
 */
#include "Difference.h"

#include <algorithm>
#include <cstdio>

#include "ByteText.h"

namespace rovnice::conform {
namespace {

constexpr std::size_t kBefore = 16;  // bytes shown before the first difference
constexpr std::size_t kAfter = 16;   // and from it on

std::string Hex(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    char pair[4];
    // The cast keeps a byte such as 0xff at two digits; a negative char would be widened to
    // ffffffff.
    std::snprintf(pair, sizeof pair, "%02x ", static_cast<unsigned char>(c));
    text += pair;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string Around(std::string_view bytes, std::size_t from) {
  // `from` lies before the difference unless that is byte 0, so DescribeDifference gets here only
  // for an empty side.
  if (from >= bytes.size()) return "(ends before)";
  const std::string_view shown = bytes.substr(from, kBefore + kAfter);
  const bool more = from + shown.size() < bytes.size();
  return (from > 0 ? "..." : "") + QuoteBytes(shown) + (more ? "..." : "") + "  [" + Hex(shown) + "]";
}

}  // namespace

std::optional<std::size_t> FirstDifference(std::string_view actual, std::string_view expected) {
  // This form stops at the shorter end: `ab` against `abc` gives offset 2, the missing byte.
  const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (mismatch.first == actual.end() && mismatch.second == expected.end()) return std::nullopt;
  return static_cast<std::size_t>(mismatch.first - actual.begin());
}

std::string DescribeDifference(std::string_view what, std::string_view actual, std::string_view expected) {
  const std::optional<std::size_t> at = FirstDifference(actual, expected);
  if (!at) return std::string(what) + " is as expected";
  // A difference at byte 20 shows bytes 4 to 35; one at byte 10 starts at 0, as 10 - 16 would wrap
  // around in an unsigned type.
  const std::size_t from = *at > kBefore ? *at - kBefore : 0;
  return std::string(what) + " differs at byte " + std::to_string(*at) + " (expected " +
         std::to_string(expected.size()) + " bytes, got " + std::to_string(actual.size()) + ")\n" +
         "  expected: " + Around(expected, from) + "\n" +  //
         "  actual:   " + Around(actual, from);
}

}  // namespace rovnice::conform
