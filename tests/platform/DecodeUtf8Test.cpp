// A POSIX file name's bytes read as text: well-formed UTF-8 unchanged, everything
// else one U+FFFD for each maximal subpart.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/DecodeUtf8.h"

namespace rovnice::platform {
namespace {

// The cases sit on both sides of each change in sequence length: 7F and 80, 7FF and 800, FFFF and
// 10000. D7FF and E000 are the neighbours of the surrogate range. Above FFFF, four bytes become
// two UTF-16 units, a surrogate pair.
TEST(DecodeUtf8, WellFormedTextIsKeptAtEveryLengthsEdges) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  // The case with a zero byte passes its length, since a string built from the bare literal would
  // end at that byte and be empty.
  const Case cases[] = {
      {"", u""},
      {"rovnice", u"rovnice"},
      {std::string("\x00\x7F", 2), std::u16string(u"\x00\x7F", 2)},
      {"\xC2\x80", u"\u0080"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xED\x9F\xBF", u"\uD7FF"},
      {"\xEE\x80\x80", u"\uE000"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"rovnic\xC3\xA9-\xE2\x82\xAC", u"rovnic\u00E9-\u20AC"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST(DecodeUtf8, EachMaximalSubpartOfIllFormedBytesIsOneReplacement) {
  struct Case {
    const char* why;
    std::string bytes;
    std::u16string text;
  };
  // ED A0 begins no well-formed sequence, so ED, A0 and 80 each give a replacement, while E2 82 is
  // a valid beginning and gives a single one for both bytes. Some literals are split, as in "\x80"
  // "b", because a hex escape would otherwise swallow the following a or b as another digit.
  const Case cases[] = {
      {"an overlong slash and an encoded surrogate", "rovnice-\xC0\xAF\xED\xA0\x80",
       u"rovnice-\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a stray continuation byte", "a\x80" "b", u"a\uFFFD" "b"},
      {"C0 and C1 start nothing", "\xC1\xBF", u"\uFFFD\uFFFD"},
      {"an overlong three-byte form", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"the first surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"the last surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"one above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"F5 to FF start nothing", "\xF5\x80\xFF", u"\uFFFD\uFFFD\uFFFD"},
      {"a two-byte sequence cut by ASCII", "\xC3" "a", u"\uFFFD" "a"},
      {"a three-byte sequence cut after two", "\xE2\x82" "a", u"\uFFFD" "a"},
      {"a four-byte sequence cut after three, then a lead", "\xF0\x9F\x98\xC3\xA9", u"\uFFFD\u00E9"},
      {"a sequence cut by the end", "x\xF4\x8F\xBF", u"x\uFFFD"},
      {"a lead byte alone at the end", "x\xE0", u"x\uFFFD"},
      {"a cut sequence, then a continuation byte too many", "\xE0\xA0\xC2\x80\x80",
       u"\uFFFD\u0080\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.text) << c.why;
}

}  // namespace
}  // namespace rovnice::platform
