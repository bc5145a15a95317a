#pragma once
// The one rounding rule: to nearest, ties to even, of a 64-bit kept part whose
// dropped bits are gathered in one word, the guard bit on top and every lower bit
// sticky. Every Real80 operation rounds through it, and so does the console's
// ParseReal digit accumulator, which must round exactly as Real80's multiply and add
// do.
#include <cstdint>

namespace rovnice::platform {

// 1 when the kept part goes up by one, else 0: the dropped bits are above one half,
// or exactly one half beside an odd kept part. Folding the kept part's last bit into
// the lowest dropped bit turns exactly that tie into "above one half" and changes
// nothing else (below one half stays below it), so one comparison decides.
constexpr std::uint64_t RoundingIncrement(std::uint64_t kept, std::uint64_t dropped) {
  return (dropped | (kept & 1u)) > 0x8000000000000000u ? 1u : 0u;
}

}  // namespace rovnice::platform
