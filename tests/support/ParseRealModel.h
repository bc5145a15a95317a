#pragma once
// ParseReal on the machine's own x87 unit: the same conversion steps in plain long
// double arithmetic, with the x87 unit doing the rounding and reporting the overflow.
// A reference for tests only.
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ScaleByPowerOfTenModel.h"
#include "X87Reference.h"

#if ROVNICE_HAVE_X87
namespace rovnice::testing {

struct ParseRealModelResult {
  long double value = 0.0L;
  std::int32_t rejectedAt = 0;
  bool overflow = false;
};

inline bool ParseRealModelIsDigit(char c) { return c >= '0' && c <= '9'; }

inline ParseRealModelResult ParseRealModel(std::string_view s) {
  std::size_t i = 0;
  long double r = 0.0L;
  const auto reject = [&](std::size_t at) { return ParseRealModelResult{r, static_cast<std::int32_t>(at + 1), false}; };
  const auto gather = [&] {
    std::int64_t count = 0;
    for (; i < s.size() && ParseRealModelIsDigit(s[i]); ++i, ++count) {
      r = r * 10.0L;
      r = r + static_cast<long double>(s[i] - '0');
    }
    return count;
  };
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == s.size()) return reject(i);
  gather();
  std::int64_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = gather();
  }
  std::int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) exponentNegative = s[i++] == '-';
    if (i == s.size() || !ParseRealModelIsDigit(s[i])) return reject(i);
    for (; i < s.size() && ParseRealModelIsDigit(s[i]); ++i) {
      exponent = exponent * 10 + (s[i] - '0');
      if (exponent > 1000000000000) exponent = 1000000000000;
    }
    if (exponentNegative) exponent = -exponent;
  }
  if (i != s.size()) return reject(i);

  std::int64_t total = exponent - fraction;
  // Beyond the scaling's reach the value no longer matters: kScaleLimit stands for
  // every power past it.
  if (total > kScaleLimit) total = kScaleLimit;
  if (total < -kScaleLimit) total = -kScaleLimit;
  ParseRealModelResult result;
  if (r != 0.0L) {
    std::feclearexcept(FE_ALL_EXCEPT);
    r = ScaleByPowerOfTenModel(r, static_cast<std::int32_t>(total));
    result.overflow = std::fetestexcept(FE_OVERFLOW) != 0;
  }
  result.value = negative ? -r : r;
  return result;
}

}  // namespace rovnice::testing
#endif
