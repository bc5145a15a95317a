// WidenToReal80: FLD of a 64-bit double, always exact.
#include <bit>

#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

// Splits the double into its fields and rebuilds them with the wider exponent and an explicit
// integer bit. Only a signalling NaN raises a fault; it comes back quieted.
Real80 WidenToReal80(double d, FaultSet& faults) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FFu);
  const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFu;

  if (exponent == 0x7FF) {
    if (fraction == 0) return Real80Infinity(negative);
    // Shifting by 11 puts the double's top fraction bit, bit 51, on bit 62, the quiet bit.
    std::uint64_t significand = kIntegerBit | (fraction << 11);
    if ((significand & kQuietBit) == 0) {
      faults |= kFaultInvalidOperation;
      significand |= kQuietBit;
    }
    return MakeReal80(negative, kMaxExponent, significand);
  }
  if (exponent == 0) {
    if (fraction == 0) return Real80Zero(negative);
    // Denormal double fraction * 2^-1074, normalised.
    const int shift = LeadingZeros(fraction);
    // For fraction 1 the shift is 63, giving exponent kBias - 1074, which is 2^-1074 as a normal
    // Real80.
    return MakeReal80(negative, Real80::kBias - 1011 - shift, fraction << shift);
  }
  return MakeReal80(negative, exponent - 1023 + Real80::kBias, kIntegerBit | (fraction << 11));
}

}  // namespace rovnice
