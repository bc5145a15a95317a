#pragma once
#include <cstdint>
#include <string_view>

#include "platform/Real80.h"

namespace rovnice {

struct ParsedReal {
  Real80 value;
  std::int32_t position = 0;  // 0: accepted; else the 1-based index of the first bad character (length + 1 for the end)
};

// Converts a token of at most 64 characters digit by digit; no side effects apart
// from the overflow fault of the scaling.
ParsedReal ParseReal(std::string_view text);

}  // namespace rovnice
