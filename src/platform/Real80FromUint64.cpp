// Real80FromUint64: exact, since the significand holds 64 bits.
#include "platform/Real80.h"
#include "platform/internal/Real80Pack.h"

namespace rovnice {

using namespace platform::internal;

Real80 Real80FromUint64(std::uint64_t n) {
  if (n == 0) return Real80Zero(false);
  const int shift = LeadingZeros(n);
  return MakeReal80(false, Real80::kBias + 63 - shift, n << shift);
}

}  // namespace rovnice
