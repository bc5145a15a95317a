#pragma once
// The two number forms the messages use: decimal without padding, and upper-case
// hexadecimal with leading zeros up to a minimum of digits. The digits come from the
// console's digit writers.
#include <cstdint>
#include <string>

namespace rovnice {

// Signed, with a leading "-" for a negative value.
std::u16string DecimalText(std::int64_t value);
std::u16string HexText(std::uint64_t value, int minimumDigits);

}  // namespace rovnice
