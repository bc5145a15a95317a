// NarrowToDouble: FST to a 64-bit double, to nearest with ties to even.
#include <bit>

#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;
using platform::RoundingIncrement;

namespace {

constexpr std::uint64_t kDoubleSign = 0x8000000000000000u;
constexpr std::uint64_t kDoubleInfinity = 0x7FF0000000000000u;
constexpr std::uint64_t kDoubleQuietBit = 0x0008000000000000u;
constexpr std::uint64_t kDoubleFraction = 0x000FFFFFFFFFFFFFu;
constexpr std::uint64_t kDoubleDefaultNaN = 0xFFF8000000000000u;

}  // namespace

double NarrowToDouble(Real80 x, FaultSet& faults) {
  if (IsRejected(x)) {
    faults |= kFaultInvalidOperation;
    return std::bit_cast<double>(kDoubleDefaultNaN);
  }
  const std::uint64_t sign = x.IsNegative() ? kDoubleSign : 0;
  if (IsNaN(x)) {
    std::uint64_t fraction = (x.significand >> 11) & kDoubleFraction;
    if (IsSignalingNaN(x)) {
      faults |= kFaultInvalidOperation;
      fraction |= kDoubleQuietBit;
    }
    return std::bit_cast<double>(sign | kDoubleInfinity | fraction);
  }
  if (IsInfinity(x)) return std::bit_cast<double>(sign | kDoubleInfinity);
  if (IsZero(x)) return std::bit_cast<double>(sign);

  const Normalised n = Normalise(x);
  const int exponent = n.exponent - Real80::kBias + 1023;
  // 53 bits kept for a normal double; fewer, at the fixed scale 2^-1074, for a
  // denormal one. A carry out of the kept bits moves into the exponent field.
  const Uint128 split = ShiftRightJam(n.significand, 0, exponent >= 1 ? 11 : 12 - exponent);
  const std::uint64_t kept = split.high + RoundingIncrement(split.high, split.low);
  if (exponent < 1) return std::bit_cast<double>(sign | kept);

  const std::uint64_t biased = static_cast<std::uint64_t>(exponent) + (kept >> 53);
  if (biased >= 0x7FF) {
    faults |= kFaultOverflow;
    return std::bit_cast<double>(sign | kDoubleInfinity);
  }
  return std::bit_cast<double>(sign | (biased << 52) | (kept & kDoubleFraction));
}

}  // namespace rovnice
