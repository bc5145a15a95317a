#pragma once
// A non-negative big integer with just what the tests need to re-derive Real80
// constants exactly: multiply by a small number, bit length, and the nearest
// 64-bit significand (ties to even) with its binary exponent.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rovnice::testing {

class BigInteger {
 public:
  explicit BigInteger(std::uint32_t value = 0) {
    if (value != 0) limbs_.push_back(value);
  }

  static BigInteger PowerOfTen(int exponent) {
    BigInteger result(1);
    for (int i = 0; i < exponent; ++i) result.MultiplyBy(10);
    return result;
  }

  void Add(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; carry != 0; ++i) {
      if (i == limbs_.size()) limbs_.push_back(0);
      const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
      limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
  }

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    if (factor == 0) limbs_.clear();
  }

  bool IsZero() const { return limbs_.empty(); }

  // Number of significant bits; 0 for zero.
  std::size_t BitLength() const {
    if (limbs_.empty()) return 0;
    std::size_t bits = 32 * (limbs_.size() - 1);
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  bool Bit(std::size_t index) const {
    const std::size_t limb = index / 32;
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
  }

  bool AnyBitBelow(std::size_t index) const {
    for (std::size_t i = 0; i < index; ++i) {
      if (Bit(i)) return true;
    }
    return false;
  }

  // The value as significand * 2^exponent with the significand's top bit set,
  // rounded to 64 bits, ties to even. Zero gives {0, 0}.
  struct Rounded {
    std::uint64_t significand = 0;
    int exponent = 0;
  };
  Rounded RoundTo64Bits() const {
    const std::size_t length = BitLength();
    if (length == 0) return {};
    if (length <= 64) {
      std::uint64_t value = 0;
      for (std::size_t i = length; i-- > 0;) value = (value << 1) | (Bit(i) ? 1u : 0u);
      return {value << (64 - length), static_cast<int>(length) - 64};
    }
    const std::size_t dropped = length - 64;
    std::uint64_t top = 0;
    for (std::size_t i = length; i-- > dropped;) top = (top << 1) | (Bit(i) ? 1u : 0u);
    const bool half = Bit(dropped - 1);
    const bool sticky = AnyBitBelow(dropped - 1);
    int exponent = static_cast<int>(dropped);
    if (half && (sticky || (top & 1u) != 0)) {
      ++top;
      if (top == 0) {  // carried out of 64 bits: 2^64
        top = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
    return {top, exponent};
  }

 private:
  std::vector<std::uint32_t> limbs_;  // least significant first
};

}  // namespace rovnice::testing
