#include "Real80OperandGenerator.h"

#include "Real80Values.h"

#include <algorithm>

#include "platform/internal/BitCast.h"

namespace rovnice::testing {

namespace {

constexpr std::uint64_t kFractionMask = 0x7FFFFFFFFFFFFFFFu;
constexpr int kBias = Real80::kBias;
constexpr int kLargestFinite = 0x7FFE;

// The finite operand of this sign, exponent field (clamped to the finite range) and
// fraction, its integer bit set as the exponent field demands.
Real80 FiniteOperand(bool negative, int exponent, std::uint64_t fraction) {
  exponent = std::clamp(exponent, 0, kLargestFinite);
  const std::uint64_t integerBit = exponent != 0 ? kIntegerBit : 0;
  return MakeReal80(negative, exponent, integerBit | (fraction & kFractionMask));
}

}  // namespace

int Real80OperandGenerator::Exponent() {
  static constexpr int kEdges[] = {0, 1, 2, kBias - 2, kBias - 1, kBias, kBias + 1, kBias + 2,
                                   kBias - 64, kBias + 64, kBias - 63, kBias + 63,
                                   kLargestFinite, kLargestFinite - 1};
  switch (Below(8)) {
    case 0:
    case 1:
      return kEdges[Below(sizeof kEdges / sizeof kEdges[0])];
    case 2:
      return static_cast<int>(Below(80));  // near underflow
    case 3:
      return kLargestFinite - static_cast<int>(Below(80));  // near overflow
    case 4:
      return kBias - 70 + static_cast<int>(Below(141));  // around 1
    default:
      return static_cast<int>(Below(kLargestFinite + 1));
  }
}

std::uint64_t Real80OperandGenerator::Fraction() {
  const unsigned bit = Below(63);
  const std::uint64_t single = std::uint64_t{1} << bit;
  switch (Below(10)) {
    case 0:
      return single;
    case 1:
      return kFractionMask;
    case 2:
      return kFractionMask & ~single;
    case 3:
      return 0;
    case 4: {
      // One step either side of a tie at a random rounding position.
      const std::uint64_t half = single;
      const std::uint64_t above = Bits() & ~((half << 1) - 1);
      const unsigned step = Below(3);
      return (above | half) + step - 1;
    }
    case 5:
      return kFractionMask >> Below(63);  // a run of low ones
    case 6:
      return kFractionMask & ~(kFractionMask >> Below(63));  // a run of high ones
    default:
      return Bits();
  }
}

Real80 Real80OperandGenerator::Special(bool negative) {
  switch (Below(4)) {
    case 0:
      return MakeReal80(negative, 0x7FFF, kIntegerBit);  // infinity
    case 1:
      return MakeReal80(negative, 0x7FFF, 0xC000000000000000u | (Fraction() >> 1));  // quiet NaN
    case 2: {
      const std::uint64_t payload = (Fraction() >> 1) | (Below(2) == 0 ? 1u : 0u);
      return MakeReal80(negative, 0x7FFF, kIntegerBit | (payload != 0 ? payload : 1u));  // signalling NaN
    }
    default:
      return MakeReal80(negative, 0, 0);  // zero
  }
}

Real80 Real80OperandGenerator::Next() {
  const bool negative = Sign();
  if (Below(16) == 0) return Special(negative);
  return FiniteOperand(negative, Exponent(), Fraction());
}

Real80 Real80OperandGenerator::NextPartner(Real80 first, PairShape shape) {
  const bool negative = Sign();
  const int exponentA = first.BiasedExponent();
  if (exponentA == 0x7FFF || Below(4) != 0) {
    if (Below(40) == 0 && exponentA == 0x7FFF) return Negate(first);  // two NaNs, equal payloads
    return Next();
  }
  switch (Below(3)) {
    case 0: {
      // Nearly the same value: cancellation, equality, quotients near 1.
      const std::uint64_t delta = Bits() % 5;
      const std::uint64_t fraction = (first.significand + delta - 2) & kFractionMask;
      return FiniteOperand(negative, exponentA + static_cast<int>(Below(3)) - 1, fraction);
    }
    case 1: {
      // Aim the result's exponent at the bottom of the range.
      const int target = static_cast<int>(Below(140)) - 70;
      int exponent = 0;
      switch (shape) {
        case PairShape::Sum: exponent = target + 70; break;
        case PairShape::Product: exponent = target - exponentA + kBias; break;
        case PairShape::Quotient: exponent = exponentA - target + kBias; break;
      }
      return FiniteOperand(negative, exponent, Fraction());
    }
    default: {
      // Aim it at the top of the range.
      const int target = kLargestFinite - 3 + static_cast<int>(Below(6));
      int exponent = 0;
      switch (shape) {
        case PairShape::Sum: exponent = target; break;
        case PairShape::Product: exponent = target - exponentA + kBias; break;
        case PairShape::Quotient: exponent = exponentA - target + kBias; break;
      }
      return FiniteOperand(negative, exponent, Fraction());
    }
  }
}

// The larger exponent of a sum's operands: mostly around 1, some where the smaller
// operand (`lowest` below) or the difference reaches the denormals, some at the top
// where the sum overflows.
int Real80OperandGenerator::SumExponent(int lowest) {
  switch (Below(8)) {
    case 0:
      return lowest + static_cast<int>(Below(80));
    case 1:
      return kLargestFinite - static_cast<int>(Below(4));
    default:
      return std::max(lowest, kBias - 70 + static_cast<int>(Below(141)));
  }
}

OperandPair Real80OperandGenerator::NextSumPair(SumPair kind, bool oppositeSigns) {
  const bool negative = Sign();
  const bool negativeB = negative != oppositeSigns;
  OperandPair pair{};
  if (kind == SumPair::Cancelling) {
    const int exponent = SumExponent(1);
    const std::uint64_t fraction = Fraction();
    switch (Below(4)) {
      case 0: {  // the same top bits, the rest random: that many bits cancel
        const std::uint64_t rest = kFractionMask >> Below(64);
        pair = {FiniteOperand(negative, exponent, fraction),
                FiniteOperand(negativeB, exponent, (fraction & ~rest) | (Bits() & rest))};
        break;
      }
      case 1:  // a few units in the last place apart, or equal
        pair = {FiniteOperand(negative, exponent, fraction),
                FiniteOperand(negativeB, exponent, fraction + Below(5) - 2)};
        break;
      case 2: {  // one exponent apart: just above a power of two against just below it
        const unsigned cancelled = Below(64);
        pair = {FiniteOperand(negative, exponent, (Bits() & kFractionMask) >> cancelled),
                FiniteOperand(negativeB, exponent - 1, kFractionMask & ~((Bits() & kFractionMask) >> cancelled))};
        break;
      }
      default:  // one exponent apart, any significands
        pair = {FiniteOperand(negative, exponent, fraction), FiniteOperand(negativeB, exponent - 1, Fraction())};
        break;
    }
  } else {
    int gap = 0;
    switch (Below(8)) {
      case 0:
      case 1:
      case 2:
      case 3:
        gap = 60 + static_cast<int>(Below(9));  // 60 to 68: around 63, 64 and 65
        break;
      case 4:
        gap = 64 + static_cast<int>(Below(70) * (1 + Below(3)));  // far beyond the significand
        break;
      default:
        gap = static_cast<int>(Below(71));
        break;
    }
    const int exponent = SumExponent(gap);
    pair = {FiniteOperand(negative, exponent, Fraction()), FiniteOperand(negativeB, exponent - gap, Fraction())};
  }
  return Below(2) == 0 ? pair : OperandPair{pair.b, pair.a};
}

Real80 Real80OperandGenerator::NextAroundDoubleRange() {
  const bool negative = Sign();
  if (Below(4) == 0) return Next();
  int exponent = 0;
  switch (Below(4)) {
    case 0: exponent = kBias + 1023 + static_cast<int>(Below(4)) - 2; break;  // overflow edge
    case 1: exponent = kBias - 1022 - static_cast<int>(Below(56)); break;      // denormal doubles
    case 2: exponent = kBias - 1075 + static_cast<int>(Below(5)) - 2; break;   // half the smallest
    default: exponent = kBias - 1022 + static_cast<int>(Below(4)) - 2; break;  // smallest normals
  }
  std::uint64_t fraction = Fraction();
  if (Below(3) == 0) {
    // Ties at the double's last kept bit, for normal doubles.
    fraction = (fraction & ~std::uint64_t{0x7FF}) | (0x3FFu + Below(3));
  } else if (Below(3) == 0) {
    // All ones down to the double's last bit: the largest double, and the overflow tie.
    fraction = (kFractionMask & ~std::uint64_t{0x7FF}) | (Below(2) == 0 ? 0x3FFu + Below(3) : 0u);
  }
  return FiniteOperand(negative, exponent, fraction);
}

Real80 Real80OperandGenerator::NextAnyPattern() {
  const bool negative = Sign();
  switch (Below(6)) {
    case 0: return MakeReal80(negative, Exponent(), Fraction());                  // maybe unnormal
    case 1: return MakeReal80(negative, 0, kIntegerBit | Fraction());             // pseudo-denormal
    case 2: return MakeReal80(negative, 0x7FFF, Below(2) == 0 ? 0 : Fraction());  // pseudo-inf/NaN
    default: return Next();
  }
}

double Real80OperandGenerator::NextDouble() {
  const std::uint64_t sign = Sign() ? 0x8000000000000000u : 0;
  std::uint64_t exponent = 0;
  switch (Below(6)) {
    case 0: exponent = 0; break;
    case 1: exponent = 0x7FF; break;
    case 2: exponent = 1 + Below(3); break;
    case 3: exponent = 0x7FE - Below(3); break;
    default: exponent = Below(0x800); break;
  }
  const std::uint64_t fraction = (Fraction() >> 11) & 0x000FFFFFFFFFFFFFu;
  return platform::internal::bit_cast<double>(sign | (exponent << 52) | fraction);
}

}  // namespace rovnice::testing
