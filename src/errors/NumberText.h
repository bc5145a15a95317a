#pragma once
// The two number forms the messages use: signed decimal without padding, and
// upper-case hexadecimal with leading zeros up to a minimum of digits.
#include <cstdint>
#include <string>

namespace rovnice {

std::u16string DecimalText(std::int64_t value);
std::u16string HexText(std::uint64_t value, int minimumDigits);

}  // namespace rovnice
