#pragma once
// How a difference between expected and actual bytes is shown to a person: the
// first differing byte and its offset, and both sides around it in hex and as
// text with CR, LF and other control bytes visible.
#include <optional>
#include <string>
#include <string_view>

namespace rovnice::conform {

// The offset of the first byte where the two differ (a missing byte counts);
// nullopt when they are equal.
std::optional<std::size_t> FirstDifference(std::string_view actual, std::string_view expected);

// "standard output differs at byte 12 (expected 22 bytes, got 20)" and
// the lines "expected:" and "actual:" around that byte, in hex and as text.
std::string DescribeDifference(std::string_view what, std::string_view actual, std::string_view expected);

}  // namespace rovnice::conform
