#pragma once
// A non-negative integer as its decimal digits, with the few steps that tests need to
// write exact values such as 2^k + a few units of the last place as number text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rovnice::testing {

class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint64_t value = 0) {
    for (; value != 0; value /= 10) digits_.push_back(static_cast<std::uint8_t>(value % 10));
  }

  static DecimalInteger PowerOfTwo(int exponent) {
    DecimalInteger result(1);
    result.Double(exponent);
    return result;
  }

  // this * 2^times
  DecimalInteger& Double(int times) {
    for (int t = 0; t < times; ++t) {
      std::uint8_t carry = 0;
      for (std::uint8_t& d : digits_) {
        const int twice = d * 2 + carry;
        d = static_cast<std::uint8_t>(twice % 10);
        carry = static_cast<std::uint8_t>(twice / 10);
      }
      if (carry != 0) digits_.push_back(carry);
    }
    return *this;
  }

  DecimalInteger& TimesTen() {
    if (!digits_.empty()) digits_.insert(digits_.begin(), 0);
    return *this;
  }

  DecimalInteger& Add(const DecimalInteger& other) {
    digits_.resize(std::max(digits_.size(), other.digits_.size()), 0);
    int carry = 0;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
      const int sum = digits_[i] + (i < other.digits_.size() ? other.digits_[i] : 0) + carry;
      digits_[i] = static_cast<std::uint8_t>(sum % 10);
      carry = sum / 10;
    }
    if (carry != 0) digits_.push_back(static_cast<std::uint8_t>(carry));
    return *this;
  }

  // this - other; `other` must not exceed this.
  DecimalInteger& Subtract(const DecimalInteger& other) {
    int borrow = 0;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
      int difference = digits_[i] - (i < other.digits_.size() ? other.digits_[i] : 0) - borrow;
      borrow = difference < 0 ? 1 : 0;
      digits_[i] = static_cast<std::uint8_t>(difference + 10 * borrow);
    }
    while (!digits_.empty() && digits_.back() == 0) digits_.pop_back();
    return *this;
  }

  // this + offset, never below zero.
  DecimalInteger& AddSigned(std::int64_t offset) {
    if (offset >= 0) return Add(DecimalInteger(static_cast<std::uint64_t>(offset)));
    return Subtract(DecimalInteger(static_cast<std::uint64_t>(-(offset + 1)) + 1));
  }

  std::string Text() const {
    if (digits_.empty()) return "0";
    std::string text;
    for (auto d = digits_.rbegin(); d != digits_.rend(); ++d) text += static_cast<char>('0' + *d);
    return text;
  }

 private:
  std::vector<std::uint8_t> digits_;  // least significant first
};

}  // namespace rovnice::testing
