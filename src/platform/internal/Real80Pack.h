#pragma once
// What every Real80 operation shares: the pattern tests, the default NaN, NaN
// propagation, and packing a result rounded by the one rule of RoundToNearestEven.h.
#include <cstdint>

#include "platform/Real80.h"
#include "platform/RoundToNearestEven.h"
#include "platform/internal/WideInteger.h"

namespace rovnice::platform::internal {

inline constexpr std::uint64_t kIntegerBit = 0x8000000000000000u;
inline constexpr std::uint64_t kQuietBit = 0x4000000000000000u;
inline constexpr std::uint64_t kFractionMask = 0x7FFFFFFFFFFFFFFFu;
inline constexpr int kMaxExponent = Real80::kMaxBiasedExponent;

// The x87 unit's answer to an invalid operation ("real indefinite").
inline constexpr Real80 kDefaultNaN = MakeReal80(true, kMaxExponent, 0xC000000000000000u);


constexpr bool IsNaN(Real80 x) {
  return x.BiasedExponent() == kMaxExponent && (x.significand & kIntegerBit) != 0 &&
         (x.significand & kFractionMask) != 0;
}
constexpr bool IsSignalingNaN(Real80 x) { return IsNaN(x) && (x.significand & kQuietBit) == 0; }
constexpr bool IsInfinity(Real80 x) {
  return x.BiasedExponent() == kMaxExponent && x.significand == kIntegerBit;
}
// Unnormals, pseudo-infinities and pseudo-NaNs: the integer bit is clear although
// the exponent field is not zero. The x87 unit refuses them as operands.
constexpr bool IsRejected(Real80 x) {
  return x.BiasedExponent() != 0 && (x.significand & kIntegerBit) == 0;
}
// Zero, including every sign; pseudo-denormals are not zero.
constexpr bool IsZero(Real80 x) { return x.BiasedExponent() == 0 && x.significand == 0; }

// The exponent an operand counts with: a denormal or pseudo-denormal stands at
// exponent 1 with its significand as it is.
constexpr int EffectiveExponent(Real80 x) {
  return x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
}

using platform::Normalised;

// A finite nonzero operand brought to significand bit 63 set; the exponent may drop
// to zero or below.
inline Normalised Normalise(Real80 x) {
  const int shift = LeadingZeros(x.significand);
  return Normalised{EffectiveExponent(x) - shift, x.significand << shift};
}

// A NaN result for operations with at least one NaN operand (and no rejected one):
// a signalling NaN is quieted and is invalid; between two NaNs the larger
// significand wins.
Real80 PropagateNaN(Real80 a, Real80 b, FaultSet& faults);
Real80 PropagateNaN(Real80 a, FaultSet& faults);

constexpr bool IsNaNOrRejected(Real80 x) { return IsNaN(x) || IsRejected(x); }

// What an arithmetic operation gives when an operand is a NaN or a rejected
// pattern: a rejected operand is invalid and gives the default NaN, even beside a
// NaN; otherwise the NaN propagates.
inline Real80 NaNResult(Real80 a, Real80 b, FaultSet& faults) {
  if (IsRejected(a) || IsRejected(b)) {
    faults |= kFaultInvalidOperation;
    return kDefaultNaN;
  }
  return PropagateNaN(a, b, faults);
}

// Both operands normal numbers (exponent field 1 to 0x7FFE, integer bit set): the
// common case, which the operations serve first without the special-case tests.
constexpr bool BothNormal(Real80 a, Real80 b) {
  return static_cast<unsigned>(a.BiasedExponent() - 1) < static_cast<unsigned>(kMaxExponent - 1) &&
         static_cast<unsigned>(b.BiasedExponent() - 1) < static_cast<unsigned>(kMaxExponent - 1) &&
         (a.significand & b.significand & kIntegerBit) != 0;
}

// Whether a normalised result (bit 63 set) at this exponent can neither be tiny nor
// overflow, even when rounding carries into the exponent: 1 to 0x7FFD.
constexpr bool InNormalRange(int exponent) {
  return static_cast<unsigned>(exponent - 1) < static_cast<unsigned>(kMaxExponent - 2);
}

// Rounds and packs a normalised result (bit 63 set) that InNormalRange admits.
constexpr Real80 RoundPackNormal(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra) {
  const Normalised rounded = RoundWithCarry(exponent, significand, extra);
  return MakeReal80(negative, rounded.exponent, rounded.significand);
}

// (significand:extra) shifted right by count, every bit shifted out kept as sticky
// in the lowest bit of extra.
inline Uint128 ShiftRightJam(std::uint64_t significand, std::uint64_t extra, int count) {
  if (count == 0) return Uint128{significand, extra};
  if (count < 64) {
    const auto c = static_cast<unsigned>(count);
    const std::uint64_t lost = extra << (64 - c);
    return Uint128{significand >> c, (significand << (64 - c)) | (extra >> c) | (lost != 0 ? 1u : 0u)};
  }
  if (count == 64) return Uint128{0, significand | (extra != 0 ? 1u : 0u)};
  if (count < 128) {
    const auto c = static_cast<unsigned>(count - 64);
    const std::uint64_t lost = (significand << (64 - c)) | extra;
    return Uint128{0, (significand >> c) | (lost != 0 ? 1u : 0u)};
  }
  return Uint128{0, (significand | extra) != 0 ? 1u : 0u};
}

// Rounds and packs any result, tiny or overflowing included. The value is
// (significand + extra / 2^64) * 2^(exponent - bias - 63) with bit 63 of the
// significand set; `extra` carries the guard bit in its top bit and every lower bit
// as sticky. Rounds once: a tiny result is denormalised first. Overflow gives infinity.
inline Real80 RoundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra,
                 FaultSet& faults) {
  if (exponent <= 0) {
    // Tiny: denormalise, then round once. A carry into bit 63 makes the smallest
    // normal number, which the exponent field below records.
    const Uint128 shifted = ShiftRightJam(significand, extra, 1 - exponent);
    const std::uint64_t tiny = shifted.high + RoundingIncrement(shifted.high, shifted.low);
    return MakeReal80(negative, (tiny & kIntegerBit) != 0 ? 1 : 0, tiny);
  }
  const Normalised rounded = RoundWithCarry(exponent, significand, extra);
  if (rounded.exponent >= kMaxExponent) {
    faults |= kFaultOverflow;
    return Real80Infinity(negative);
  }
  return MakeReal80(negative, rounded.exponent, rounded.significand);
}

// As RoundPack for any nonzero (significand, extra), normalising it first.
inline Real80 NormaliseRoundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra,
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
