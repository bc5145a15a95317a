#include "platform/posix/DecodeUtf8.h"

#include <cstdint>

namespace rovnice::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The range the second byte may take after `lead`; the third and fourth bytes may
// always be 80..BF. The narrower ranges after E0, ED, F0 and F4 are what keep out
// overlong forms, surrogates and code points above U+10FFFF.
struct SecondByte {
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
};

SecondByte SecondByteAfter(std::uint8_t lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {};
  }
}

// The bytes that follow `lead` in a well-formed sequence; 0 for a byte that starts
// none (a continuation byte, C0, C1, F5 to FF) and for ASCII.
std::size_t FollowingBytes(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

void Append(std::u16string& text, char32_t code) {
  if (code >= 0x10000) {
    text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
  } else {
    text.push_back(static_cast<char16_t>(code));
  }
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i++]);
    if (lead < 0x80) {
      text.push_back(lead);
      continue;
    }
    const std::size_t following = FollowingBytes(lead);
    if (following == 0) {
      text.push_back(kReplacement);
      continue;
    }
    char32_t code = lead & (0x3Fu >> following);
    SecondByte range = SecondByteAfter(lead);
    std::size_t taken = 0;
    for (; taken < following && i < bytes.size(); ++taken, ++i) {
      const auto next = static_cast<std::uint8_t>(bytes[i]);
      if (next < range.low || next > range.high) break;
      code = (code << 6) | (next & 0x3Fu);
      range = SecondByte{};
    }
    // A sequence cut short: its bytes so far are one maximal subpart; the byte
    // that cut it is read afresh.
    Append(text, taken == following ? code : kReplacement);
  }
  return text;
}

}  // namespace rovnice::platform
