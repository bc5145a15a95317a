#pragma once
// FormatFixed on the machine's own x87 unit: the same steps in long double
// arithmetic, with the digit string kept as plain text and rounded character by
// character. Independent of the product's formatting code; a reference for tests only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "ScaleByPowerOfTenModel.h"
#include "X87Reference.h"

#if ROVNICE_HAVE_X87
namespace rovnice::testing {

// round(s * 10^17) split into the carry position and 18 digits, filled with "0"
// up to position n or rounded half up at position n.
inline std::string FormatFixedModelGenerateDigits(long double s, std::int32_t n) {
  long double y = std::rint(s * 1e17L);
  std::string digits = "0";
  if (y >= 1e18L) {
    digits = "1";
    y -= 1e18L;
  }
  auto integer = static_cast<std::uint64_t>(y);
  std::string eighteen(18, '0');
  for (int i = 17; i >= 0; --i, integer /= 10) eighteen[static_cast<std::size_t>(i)] = static_cast<char>('0' + integer % 10);
  digits += eighteen;
  if (n >= 18) {
    digits.append(static_cast<std::size_t>(n - 18), '0');
    return digits;
  }
  if (digits[static_cast<std::size_t>(n + 1)] >= '5') {
    for (std::int32_t i = n; i >= 0; --i) {
      char& d = digits[static_cast<std::size_t>(i)];
      if (d == '9') {
        d = '0';
        continue;
      }
      ++d;
      break;
    }
  }
  digits.resize(static_cast<std::size_t>(n + 1));
  return digits;
}

// The number's text without the blanks of its field; `width` (0 or more) only sets the
// mantissa digits of the exponent form.
inline std::string FormatFixedModel(long double value, std::int32_t width, std::int32_t decimals) {
  const std::int32_t w = std::min(width, 255);
  if (std::isinf(value)) return std::signbit(value) ? "-Inf" : "+Inf";
  if (std::isnan(value)) return "Nan";
  const bool negative = std::signbit(value);
  long double m = std::fabs(value);
  const std::int32_t d = std::min(decimals, 216);

  std::int32_t k = 0;
  if (m >= 10.0L) {
    for (;;) {
      const std::int32_t e = std::ilogb(m);
      std::int32_t t = e * 19728 / 65536;
      if (e * 19728 % 65536 != 0 && e < 0) --t;
      if (t == 0) break;
      k += t;
      m = ScaleByPowerOfTenModel(m, -t);
    }
    if (k > 35) {
      const std::int32_t n = std::clamp(w - 8, 2, 18);
      const std::string digits = FormatFixedModelGenerateDigits(m, 18);
      std::string significant = digits[0] == '1' ? digits : digits.substr(1);
      std::int32_t exponent = digits[0] == '1' ? k + 1 : k;
      std::string mantissa = significant.substr(0, static_cast<std::size_t>(n));
      if (significant.size() > static_cast<std::size_t>(n) && significant[static_cast<std::size_t>(n)] >= '5') {
        std::int32_t i = n - 1;
        while (i >= 0 && mantissa[static_cast<std::size_t>(i)] == '9') mantissa[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
          ++mantissa[static_cast<std::size_t>(i)];
        } else {
          mantissa = "1" + std::string(static_cast<std::size_t>(n - 1), '0');
          ++exponent;
        }
      }
      std::string exponentDigits = std::to_string(std::abs(exponent));
      exponentDigits.insert(0, 4 - exponentDigits.size(), '0');
      std::string text = std::string(negative ? "-" : " ") + mantissa[0] + "." + mantissa.substr(1) + "E" +
                         (exponent < 0 ? "-" : "+") + exponentDigits;
      return text;
    }
  }

  const std::int32_t n = k + 1 + d;
  const std::string digits = FormatFixedModelGenerateDigits(m, n);
  std::string text = negative ? "-" : "";
  if (digits[0] == '1') text += '1';
  text += digits.substr(1, static_cast<std::size_t>(k + 1));
  if (d > 0) {
    text += '.';
    text.append(digits, static_cast<std::size_t>(k + 2), static_cast<std::size_t>(d));
  }
  return text;
}

}  // namespace rovnice::testing
#endif
