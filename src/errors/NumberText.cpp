#include "errors/NumberText.h"

namespace rovnice {

std::u16string DecimalText(std::int64_t value) {
  // Work on the magnitude as unsigned so the most negative value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char16_t digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::u16string text;
  if (value < 0) text.push_back(u'-');
  while (count > 0) text.push_back(digits[--count]);
  return text;
}

std::u16string HexText(std::uint64_t value, int minimumDigits) {
  char16_t digits[16];
  int count = 0;
  do {
    digits[count++] = u"0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  std::u16string text;
  for (int pad = count; pad < minimumDigits; ++pad) text.push_back(u'0');
  while (count > 0) text.push_back(digits[--count]);
  return text;
}

}  // namespace rovnice
