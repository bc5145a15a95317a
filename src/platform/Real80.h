#pragma once
// Real80: our software x87 unit. A value is the raw 80-bit double-extended pattern,
// so any pattern can be held, canonical or not. Every operation rounds once to a
// 64-bit significand, ties to even, with gradual underflow: the x87 unit under
// control word 0x1332. No long double anywhere, so the bytes are the same on every
// platform and with every compiler flag.
#include <cstdint>

namespace rovnice {

struct Real80 {
  std::uint64_t significand = 0;   // bit 63 is the explicit integer bit
  std::uint16_t signExponent = 0;  // bit 15 is the sign, bits 0-14 the exponent biased by 16383

  static constexpr int kBias = 16383;
  static constexpr int kMaxBiasedExponent = 0x7FFF;

  constexpr bool IsNegative() const { return (signExponent & 0x8000u) != 0; }
  constexpr int BiasedExponent() const { return signExponent & 0x7FFF; }
};

constexpr Real80 MakeReal80(bool negative, int biasedExponent, std::uint64_t significand) {
  return Real80{significand, static_cast<std::uint16_t>((negative ? 0x8000u : 0u) |
                                                         (static_cast<unsigned>(biasedExponent) & 0x7FFFu))};
}

constexpr Real80 Real80Infinity(bool negative) {
  return MakeReal80(negative, Real80::kMaxBiasedExponent, 0x8000000000000000u);
}
constexpr Real80 Real80Zero(bool negative) { return MakeReal80(negative, 0, 0); }

constexpr bool SameBits(Real80 a, Real80 b) {
  return a.significand == b.significand && a.signExponent == b.signExponent;
}

// The faults that the x87 unit raises under control word 0x1332, at their status-word
// bit positions. Underflow, denormal operands and inexact results are silent.
using FaultSet = std::uint8_t;
inline constexpr FaultSet kFaultInvalidOperation = 0x01;
inline constexpr FaultSet kFaultZeroDivide = 0x04;
inline constexpr FaultSet kFaultOverflow = 0x08;

enum class Real80Class {
  Zero, Denormal, Normal, Infinity, QuietNaN, SignalingNaN,
  // patterns the x87 unit itself rejects (or, for pseudo-denormals, reads as denormals)
  Unnormal, PseudoDenormal, PseudoInfinity, PseudoNaN,
};
Real80Class Classify(Real80 x);

// The number the bits of a finite pattern stand for, in its usual pattern, read the
// way the x87 unit reads a pseudo-denormal: an unnormal is shifted until its integer
// bit is set (down to a denormal, or to zero for a pseudo-zero) and a pseudo-denormal
// becomes the normal number at exponent 1. The sign stays. Canonical patterns, and
// every pattern with the exponent field all ones, come back unchanged. Exact.
Real80 Canonical(Real80 x);

enum class Ordering { Less, Equal, Greater, Unordered };

// Every operation that can fault comes in two forms. The form named after the
// operation (Add, WidenToReal80, ...) ORs the faults it raises into `faults` and
// returns the x87 unit's masked response (infinity on overflow, the default NaN on an
// invalid operation), so a caller that keeps going sees what the hardware would give.
// The checked form, an operator or the same name with "Checked" in front, delivers
// the faults instead (below).
Real80 Real80FromUint64(std::uint64_t n);                    // exact, never faults
Real80 WidenToReal80(double d, FaultSet& faults);            // exact; a signalling NaN is invalid
double NarrowToDouble(Real80 x, FaultSet& faults);           // ties to even; overflow at |x| >= 2^1024 - 2^970
Real80 Add(Real80 a, Real80 b, FaultSet& faults);
Real80 Subtract(Real80 a, Real80 b, FaultSet& faults);
Real80 Multiply(Real80 a, Real80 b, FaultSet& faults);
Real80 Divide(Real80 a, Real80 b, FaultSet& faults);
Real80 RoundToInteger(Real80 x, FaultSet& faults);           // ties to even
Ordering Compare(Real80 a, Real80 b, FaultSet& faults);      // both zeros equal; invalid only for a signalling NaN or a rejected pattern
constexpr Real80 Negate(Real80 x) {                          // exact, never faults
  return Real80{x.significand, static_cast<std::uint16_t>(x.signExponent ^ 0x8000u)};
}

// The checked forms hand a nonzero fault set, with the code address of the
// operation, to the hook that the error layer installs; the hook normally raises and
// does not return. With no hook (unit tests) the masked response is returned. The
// program itself uses *, /, ==, CheckedWidenToReal80 and CheckedNarrowToDouble; the
// rest complete the set for tests and benchmarks.
using FaultHook = void (*)(FaultSet faults, const void* codeAddress);
void SetFaultHook(FaultHook hook);

Real80 operator+(Real80 a, Real80 b);
Real80 operator-(Real80 a, Real80 b);
Real80 operator*(Real80 a, Real80 b);
Real80 operator/(Real80 a, Real80 b);
constexpr Real80 operator-(Real80 x) { return Negate(x); }
bool operator==(Real80 a, Real80 b);  // numeric: +0 == -0, NaN equals nothing
bool operator<(Real80 a, Real80 b);
bool operator<=(Real80 a, Real80 b);
bool operator>(Real80 a, Real80 b);
bool operator>=(Real80 a, Real80 b);
Real80 CheckedRoundToInteger(Real80 x);
Real80 CheckedWidenToReal80(double d);
double CheckedNarrowToDouble(Real80 x);

}  // namespace rovnice
