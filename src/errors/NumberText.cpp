#include "errors/NumberText.h"

#include <algorithm>
#include <cstddef>

#include "console/DigitWriters.h"

namespace rovnice {

std::u16string DecimalText(std::int64_t value) {
  // Work on the magnitude as unsigned so the most negative value has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char16_t digits[21];
  char16_t* const end = digits + sizeof digits / sizeof digits[0];
  char16_t* start = WriteDecimalDigits(magnitude, 1, end);
  if (value < 0) *--start = u'-';
  return std::u16string(start, end);
}

std::u16string HexText(std::uint64_t value, int minimumDigits) {
  std::u16string text(static_cast<std::size_t>(std::max(16, minimumDigits)), u'0');
  const char16_t* start = WriteHexDigits(value, minimumDigits, text.data() + text.size());
  text.erase(0, static_cast<std::size_t>(start - text.data()));
  return text;
}

}  // namespace rovnice
