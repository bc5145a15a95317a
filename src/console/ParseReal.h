#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Real80.h"

namespace rovnice {

struct ParsedReal {
  Real80 value;
  // 0 when the whole text is accepted; otherwise the 1-based index of the first
  // character that is not admitted, the end of the text counting as length + 1.
  std::int32_t rejectedAt = 0;
};

// Converts `text` digit by digit; no side effects apart from the overflow fault of
// the scaling. ReadReal hands it tokens of at most 64 characters. A longer text is
// taken as it comes, with exponent digits of any count, but the digits before the
// exponent must number fewer than 4932, so that their value stays within the range
// of a Real80.
ParsedReal ParseReal(std::string_view text);

}  // namespace rovnice
