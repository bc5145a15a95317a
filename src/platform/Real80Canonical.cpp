// Canonical: the usual pattern of the number a finite pattern's bits stand for.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

Real80 Canonical(Real80 x) {
  const bool negative = x.IsNegative();
  if (x.BiasedExponent() == kMaxExponent) return x;
  if (x.BiasedExponent() != 0 && (x.significand & kIntegerBit) != 0) return x;  // normal
  if (x.significand == 0) return Real80Zero(negative);                          // zero, pseudo-zero
  const Normalised n = Normalise(x);
  if (n.exponent >= 1) return MakeReal80(negative, n.exponent, n.significand);
  // Below the normal range: back to a denormal. The bits shifted out are the zeros
  // Normalise shifted in, so nothing is lost.
  return MakeReal80(negative, 0, n.significand >> (1 - n.exponent));
}

}  // namespace rovnice
