// The shared rounding and NaN rules of the Real80 operations.
#include "platform/internal/Real80Pack.h"

namespace rovnice::platform::internal {

namespace {

Real80 Quieted(Real80 x) { return Real80{x.significand | kQuietBit, x.signExponent}; }

}  // namespace

Real80 PropagateNaN(Real80 a, FaultSet& faults) {
  if (IsSignalingNaN(a)) faults |= kFaultInvalidOperation;
  return Quieted(a);
}

Real80 PropagateNaN(Real80 a, Real80 b, FaultSet& faults) {
  if (IsSignalingNaN(a) || IsSignalingNaN(b)) faults |= kFaultInvalidOperation;
  if (!IsNaN(b)) return Quieted(a);
  if (!IsNaN(a)) return Quieted(b);
  // Two NaNs: the larger significand, as it stands (so a quiet NaN beats a
  // signalling one); on equal significands the positive one.
  if (a.significand != b.significand) return Quieted(a.significand > b.significand ? a : b);
  return Quieted(a.signExponent < b.signExponent ? a : b);
}

Real80 RoundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra,
                 FaultSet& faults) {
  if (exponent <= 0) {
    // Tiny: denormalise, then round once. A carry into bit 63 makes the smallest
    // normal number, which the exponent field below records.
    const Uint128 shifted = ShiftRightJam(significand, extra, 1 - exponent);
    std::uint64_t tiny = shifted.high;
    if (RoundsUp(tiny, shifted.low)) ++tiny;
    return MakeReal80(negative, (tiny & kIntegerBit) != 0 ? 1 : 0, tiny);
  }
  if (RoundsUp(significand, extra)) {
    ++significand;
    if (significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
  }
  if (exponent >= kMaxExponent) {
    faults |= kFaultOverflow;
    return Infinity(negative);
  }
  return MakeReal80(negative, exponent, significand);
}

Real80 NormaliseRoundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra,
                          FaultSet& faults) {
  if (significand == 0) {
    significand = extra;
    extra = 0;
    exponent -= 64;
  }
  const int shift = LeadingZeros(significand);
  if (shift != 0) {
    const auto s = static_cast<unsigned>(shift);
    significand = (significand << s) | (extra >> (64 - s));
    extra <<= s;
    exponent -= shift;
  }
  return RoundPack(negative, exponent, significand, extra, faults);
}

}  // namespace rovnice::platform::internal
