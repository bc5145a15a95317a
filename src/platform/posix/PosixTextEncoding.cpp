// Text to bytes on POSIX: both the ANSI and the OEM page are UTF-8 here, so ASCII
// converts one to one. A lone surrogate becomes "?", the usual default character.
#include "platform/TextEncoding.h"

namespace rovnice::platform {
namespace {

std::size_t EncodeUtf8(std::u16string_view text, std::uint8_t* out, std::size_t capacity) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      code = U'?';
    }
    std::uint8_t bytes[4];
    std::size_t size = 0;
    if (code < 0x80) {
      bytes[size++] = static_cast<std::uint8_t>(code);
    } else if (code < 0x800) {
      bytes[size++] = static_cast<std::uint8_t>(0xC0 | (code >> 6));
      bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes[size++] = static_cast<std::uint8_t>(0xE0 | (code >> 12));
      bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    } else {
      bytes[size++] = static_cast<std::uint8_t>(0xF0 | (code >> 18));
      bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F));
      bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
    }
    // Never split a character at the end of the room.
    if (length + size > capacity) break;
    for (std::size_t k = 0; k < size; ++k) out[length++] = bytes[k];
  }
  return length;
}

}  // namespace

std::size_t EncodeAnsi(std::u16string_view text, std::uint8_t* out, std::size_t capacity) {
  return EncodeUtf8(text, out, capacity);
}

std::size_t EncodeOem(std::u16string_view text, std::uint8_t* out, std::size_t capacity) {
  return EncodeUtf8(text, out, capacity);
}

}  // namespace rovnice::platform
