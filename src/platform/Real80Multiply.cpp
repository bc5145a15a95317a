// Multiply: FMUL.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

namespace {

// Special operands, denormals and results at the edges of the range; kept out of
// line so that the fast path needs no saved registers.
[[gnu::noinline]] Real80 MultiplyGeneral(Real80 a, Real80 b, FaultSet& faults) {
  if (IsNaNOrRejected(a) || IsNaNOrRejected(b)) return NaNResult(a, b, faults);
  const bool negative = a.IsNegative() != b.IsNegative();
  if (IsInfinity(a) || IsInfinity(b)) {
    if (IsZero(a) || IsZero(b)) {
      faults |= kFaultInvalidOperation;
      return kDefaultNaN;
    }
    return Real80Infinity(negative);
  }
  if (IsZero(a) || IsZero(b)) return Real80Zero(negative);

  const Normalised x = Normalise(a);
  const Normalised y = Normalise(b);
  // The 128-bit product has its top bit at 127 or 126; the exponent assumes 127.
  const Uint128 product = MultiplyWide(x.significand, y.significand);
  return NormaliseRoundPack(negative, x.exponent + y.exponent - Real80::kBias + 1, product.high,
                            product.low, faults);
}

}  // namespace

Real80 Multiply(Real80 a, Real80 b, FaultSet& faults) {
  if (BothNormal(a, b)) {
    // The 128-bit product has its top bit at 127 or 126: a one-place shift, not a
    // search, brings it to the top.
    const Uint128 product = MultiplyWide(a.significand, b.significand);
    const std::uint64_t shift = 1u - (product.high >> 63);
    const int exponent = a.BiasedExponent() + b.BiasedExponent() - Real80::kBias + 1 - static_cast<int>(shift);
    if (InNormalRange(exponent)) {
      const std::uint64_t high = (product.high << shift) | ((product.low >> 63) & shift);
      return RoundPackNormal(a.IsNegative() != b.IsNegative(), exponent, high, product.low << shift);
    }
  }
  return MultiplyGeneral(a, b, faults);
}

}  // namespace rovnice
