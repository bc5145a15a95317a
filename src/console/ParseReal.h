#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Real80.h"

namespace rovnice {

struct ParsedReal {
  Real80 value;
  std::int32_t position = 0;  // 0: accepted; else the 1-based index of the first bad character (length + 1 for the end)
};

// Converts `text` digit by digit; no side effects apart from the overflow fault of
// the scaling. ReadReal hands it tokens of at most 64 characters. A longer text is
// taken as it comes, with exponent digits of any count, but the digits before the
// exponent must number fewer than 4932, so that their value stays within the range
// of a Real80.
ParsedReal ParseReal(std::string_view text);

}  // namespace rovnice
