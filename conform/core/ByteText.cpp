/*
 * Converts between raw bytes and the quoted notation of case files. ParseByteText joins quoted
 * pieces, each with an optional repeat count; ReadQuoted and ReadCount share its position and
 * leave it just past what they read. EscapeBytes, QuoteBytes and QuoteStart go the other way, for
 * messages and reports. Malformed text is thrown as CaseFileError.
 */
#include "ByteText.h"

#include <cstddef>

namespace rovnice::conform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns -1 for anything that is not a hexadecimal digit, which ReadQuoted also uses for a digit
// missing at the end.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one quoted piece starting at `pos` (on the opening quote); returns its bytes
// and leaves `pos` after the closing quote.
std::string ReadQuoted(std::string_view value, std::size_t& pos, Escapes escapes) {
  std::string bytes;
  ++pos;
  while (true) {
    if (pos >= value.size()) throw CaseFileError("unterminated string");
    const char c = value[pos++];
    if (c == '"') return bytes;
    if (c != '\\') {
      bytes.push_back(c);
      continue;
    }
    if (pos >= value.size()) throw CaseFileError("a backslash ends the string");
    const char e = value[pos++];
    // A pattern keeps its backslashes for whoever reads it later; only \" loses its own. Taking
    // both characters at once also means that in \\" the quote closes the string.
    if (escapes == Escapes::Pattern) {
      if (e != '"') bytes.push_back('\\');
      bytes.push_back(e);
      continue;
    }
    switch (e) {
      case 'r': bytes.push_back('\r'); break;
      case 'n': bytes.push_back('\n'); break;
      case 't': bytes.push_back('\t'); break;
      case '0': bytes.push_back('\0'); break;
      case '\\': bytes.push_back('\\'); break;
      case '"': bytes.push_back('"'); break;
      case 'x': {
        // Each position is tested before it is read. For \x4a the digits are 4 and 10, giving 4 *
        // 16 + 10 = 74, the letter J.
        const int high = pos < value.size() ? HexDigit(value[pos]) : -1;
        const int low = pos + 1 < value.size() ? HexDigit(value[pos + 1]) : -1;
        if (high < 0 || low < 0) throw CaseFileError("\\x needs two hexadecimal digits");
        bytes.push_back(static_cast<char>(high * 16 + low));
        pos += 2;
        break;
      }
      default:
        throw CaseFileError("a backslash before " + QuoteBytes(std::string_view(&e, 1)) + " is no escape");
    }
  }
}

std::size_t ReadCount(std::string_view value, std::size_t& pos) {
  const std::size_t start = pos;
  std::size_t count = 0;
  while (pos < value.size() && value[pos] >= '0' && value[pos] <= '9') {
    count = count * 10 + static_cast<std::size_t>(value[pos] - '0');
    // Tested after each digit, so a long run of digits is refused as soon as it passes the limit.
    if (count > kLongestByteText) throw CaseFileError("repeat count too large");
    ++pos;
  }
  // At least one digit is needed, but 0 is a valid count and makes the piece add nothing.
  if (pos == start) throw CaseFileError("a count must follow '*'");
  return count;
}

}  // namespace

std::string ParseByteText(std::string_view value, Escapes escapes) {
  std::string bytes;
  std::size_t pos = 0;
  // Tells a value of "", which is valid and empty, from one with no quoted string at all, which is
  // an error.
  bool any = false;
  while (true) {
    while (pos < value.size() && IsBlank(value[pos])) ++pos;
    if (pos >= value.size()) break;
    if (value[pos] != '"') {
      throw CaseFileError("expected a double-quoted string at " + QuoteStart(value.substr(pos)));
    }
    std::string piece = ReadQuoted(value, pos, escapes);
    while (pos < value.size() && IsBlank(value[pos])) ++pos;
    std::size_t count = 1;
    if (pos < value.size() && value[pos] == '*') {
      ++pos;
      while (pos < value.size() && IsBlank(value[pos])) ++pos;
      count = ReadCount(value, pos);
    }
    // Tested before the copies are made. For "ab"*3 "c" the first piece adds 6 bytes and the
    // second 1, giving abababc.
    if (bytes.size() + piece.size() * count > kLongestByteText) throw CaseFileError("value too long");
    for (std::size_t i = 0; i < count; ++i) bytes += piece;
    any = true;
  }
  if (!any) throw CaseFileError("expected a double-quoted string");
  return bytes;
}

std::string EscapeBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    // The hexadecimal digits are looked up by shifting, so the byte must be unsigned: a negative
    // char would index outside the table.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '\\': text += "\\\\"; break;
      case '"': text += "\\\""; break;
      default:
        // Two digits are written every time, so a digit that follows in the data cannot be read as
        // part of the escape.
        if (byte < 32 || byte > 126) {
          text += "\\x";
          text.push_back(kHex[byte >> 4]);
          text.push_back(kHex[byte & 15]);
        } else {
          text.push_back(c);
        }
    }
  }
  return text;
}

std::string QuoteBytes(std::string_view bytes) {
  std::string quoted(1, '"');
  quoted += EscapeBytes(bytes);
  quoted += '"';
  return quoted;
}

// Cuts before escaping, so no escape is split, and puts the dots after the closing quote, where
// they cannot be taken for data.
std::string QuoteStart(std::string_view bytes, std::size_t most) {
  return bytes.size() > most ? QuoteBytes(bytes.substr(0, most)) + "..." : QuoteBytes(bytes);
}

}  // namespace rovnice::conform
