/*
 * Runs each row of a table through both EncodeOem and EncodeAnsi, requires the two to agree, and
 * compares the bytes with the expected UTF-8, including a lone surrogate that becomes a question
 * mark and output cut short by a small capacity.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

namespace rovnice::platform {
namespace {

std::string Encode(std::u16string_view text, std::size_t capacity = 64) {
  // The buffer starts at full capacity and is then cut to the count the encoder returns, so the
  // comparison covers just the bytes it reports as written.
  std::string out(capacity, '\0');
  out.resize(EncodeOem(text, reinterpret_cast<std::uint8_t*>(out.data()), capacity));
  std::string ansi(capacity, '\0');
  ansi.resize(EncodeAnsi(text, reinterpret_cast<std::uint8_t*>(ansi.data()), capacity));
  EXPECT_EQ(out, ansi);
  return out;
}

TEST(PosixTextEncoding, AsciiIsOneToOneOtherTextIsUtf8) {
  struct Case {
    std::u16string text;
    std::size_t capacity;
    std::string bytes;
  };
  const Case cases[] = {
      {u"Zadejte a,b:", 64, "Zadejte a,b:"},
      {u"", 64, ""},
      {u"rovnice\u00E9", 64, "rovnice\xC3\xA9"},
      {u"\u20AC", 64, "\xE2\x82\xAC"},
      {u"\U0001F600", 64, "\xF0\x9F\x98\x80"},
      // Where each length of UTF-8 begins and ends.
      {u"\u007F\u0080", 64, "\x7F\xC2\x80"},
      {u"\u07FF\u0800", 64, "\xDF\xBF\xE0\xA0\x80"},
      {u"\uFFFF\U00010000", 64, "\xEF\xBF\xBF\xF0\x90\x80\x80"},
      {u"\U0010FFFF", 64, "\xF4\x8F\xBF\xBF"},
      {u"a\xD800" "b", 64, "a?b"},   // a lone surrogate
      {u"abc", 2, "ab"},
      {u"a\u00E9", 2, "a"},          // a character is never split at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.text, c.capacity), c.bytes);
}

}  // namespace
}  // namespace rovnice::platform
