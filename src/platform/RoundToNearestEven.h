#pragma once
// The one rounding rule: to nearest, ties to even, of a 64-bit kept part whose
// dropped bits are gathered in one word, the guard bit on top and every lower bit
// sticky. Every Real80 operation rounds through it, and so does the console's
// ParseReal digit accumulator, which must round exactly as Real80's multiply and add
// do; both round a normalised significand through RoundWithCarry.
#include <cstdint>

namespace rovnice::platform {

// 1 when the kept part goes up by one, else 0: the dropped bits are above one half,
// or exactly one half beside an odd kept part. Folding the kept part's last bit into
// the lowest dropped bit turns exactly that tie into "above one half" and changes
// nothing else (below one half stays below it), so one comparison decides.
constexpr std::uint64_t RoundingIncrement(std::uint64_t kept, std::uint64_t dropped) {
  return (dropped | (kept & 1u)) > 0x8000000000000000u ? 1u : 0u;
}

// A significand with bit 63 set and the binary exponent it stands at.
struct Normalised {
  int exponent;
  std::uint64_t significand;
};

// A normalised significand (bit 63 set) rounded by its dropped bits. A carry out of
// bit 63 makes 2^63 at the next exponent.
constexpr Normalised RoundWithCarry(int exponent, std::uint64_t significand, std::uint64_t dropped) {
  significand += RoundingIncrement(significand, dropped);
  if (significand == 0) return Normalised{exponent + 1, 0x8000000000000000u};
  return Normalised{exponent, significand};
}

}  // namespace rovnice::platform
