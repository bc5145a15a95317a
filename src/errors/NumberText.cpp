#include "errors/NumberText.h"

#include <algorithm>
#include <cstddef>

#include "console/DigitWriters.h"

namespace rovnice {

std::u16string DecimalText(std::int64_t value) {
  // Work on the magnitude as unsigned so the most negative value has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int sign = value < 0 ? 1 : 0;
  const int digits = DecimalDigitCount(magnitude);
  std::u16string text(static_cast<std::size_t>(sign + digits), u'-');
  WriteDecimalDigits(magnitude, digits, text.data() + sign);
  return text;
}

std::u16string HexText(std::uint64_t value, int minimumDigits) {
  const int digits = std::max(HexDigitCount(value), minimumDigits);
  std::u16string text(static_cast<std::size_t>(digits), u'0');
  WriteHexDigits(value, digits, text.data());
  return text;
}

}  // namespace rovnice
