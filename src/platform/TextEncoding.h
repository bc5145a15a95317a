#pragma once
// Text to bytes for the console: the ANSI code page for the channels, the OEM code
// page for the unhandled-failure report. ASCII always converts one to one.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rovnice::platform {

// The two halves of a UTF-16 surrogate pair: a high surrogate comes first.
constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes at most `capacity` bytes to `out`; returns how many were written.
std::size_t EncodeAnsi(std::u16string_view text, std::uint8_t* out, std::size_t capacity);
std::size_t EncodeOem(std::u16string_view text, std::uint8_t* out, std::size_t capacity);

}  // namespace rovnice::platform
