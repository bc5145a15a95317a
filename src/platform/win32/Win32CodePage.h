#pragma once
// The text conversion of EncodeAnsi and EncodeOem, for any one code page: what each
// gives under its page (GetACP or the OEM page), and what tests check page by page.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rovnice::platform {

// Writes at most `capacity` bytes to `out`, never a character in part; returns how
// many were written. A character the page lacks becomes its best fit or, without
// one, the page's default character.
std::size_t EncodeInCodePage(unsigned codePage, std::u16string_view text, std::uint8_t* out, std::size_t capacity);

}  // namespace rovnice::platform
