#pragma once
// Byte strings as the case files write them: double-quoted pieces with C escapes,
// each optionally repeated, joined side by side ("0" * 63 "2\n").
#include <stdexcept>
#include <string>
#include <string_view>

namespace rovnice::conform {

// A mistake in a case file; the message names what is wrong.
class CaseFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Escapes {
  Bytes,    // \r \n \t \0 \\ \" \xHH become their bytes
  Pattern,  // only \" is undone; the regex engine reads every other escape itself
};

// The most bytes one value may hold, and all the values of one case file together.
inline constexpr std::size_t kLongestByteText = 64u * 1024u * 1024u;

// Parses one value: pieces `"text"` or `"text" * COUNT`, separated by blanks.
std::string ParseByteText(std::string_view value, Escapes escapes);

// The bytes written back as a quoted string, so a failure message shows every byte.
std::string QuoteBytes(std::string_view bytes);

// The same without the quotes: printable ASCII as it is, every other byte as an escape.
std::string EscapeBytes(std::string_view bytes);

// At most the first `most` bytes, quoted, and "..." when there were more: for text a
// message echoes from outside input.
std::string QuoteStart(std::string_view bytes, std::size_t most = 40);

}  // namespace rovnice::conform
