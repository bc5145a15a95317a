#pragma once
// The powers of ten that ScaleByPowerOfTen multiplies and divides by, as Real80: each
// entry is the one nearest to the exact power, ties to even (exact up to 10^27). The
// integer powers that cut decimal digits are kUint64PowersOfTen (GenerateDigits.h).
#include "platform/Real80.h"

namespace rovnice {

inline constexpr int kUnitPowerCount = 32;    // 10^i for i = 0..31
inline constexpr int kStep32PowerCount = 15;  // 10^(32*j) for j = 1..15, at index j - 1
inline constexpr int kStep512PowerCount = 9;  // 10^(512*k) for k = 1..9, at index k - 1

extern const Real80 kUnitPowersOfTen[kUnitPowerCount];
extern const Real80 kStep32PowersOfTen[kStep32PowerCount];
extern const Real80 kStep512PowersOfTen[kStep512PowerCount];

}  // namespace rovnice
