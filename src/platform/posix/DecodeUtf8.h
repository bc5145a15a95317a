#pragma once
// File names on POSIX are bytes, by custom UTF-8. Read as UTF-16 text for the
// failure report.
#include <string>
#include <string_view>

namespace rovnice::platform {

// Well-formed UTF-8 becomes the same text in UTF-16. Everything else (a stray
// continuation byte, an overlong form, a surrogate, a code point above U+10FFFF, a
// cut sequence) becomes U+FFFD, one for each maximal subpart: the longest start of a
// well-formed sequence, or else the one byte that can start none.
std::u16string DecodeUtf8(std::string_view bytes);

}  // namespace rovnice::platform
