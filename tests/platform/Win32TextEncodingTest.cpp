// The Win32 text conversion under the code pages of Wine with a C.UTF-8 locale,
// as of a Western Windows: ANSI 1252 for the channels, OEM 437 for the failure
// report, with the system's best-fit mapping for characters they lack.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

namespace rovnice::platform {
namespace {

std::string Ansi(std::u16string_view text, std::size_t capacity = 64) {
  std::string out(capacity, '\0');
  out.resize(EncodeAnsi(text, reinterpret_cast<std::uint8_t*>(out.data()), capacity));
  return out;
}

std::string Oem(std::u16string_view text, std::size_t capacity = 64) {
  std::string out(capacity, '\0');
  out.resize(EncodeOem(text, reinterpret_cast<std::uint8_t*>(out.data()), capacity));
  return out;
}

TEST(Win32TextEncoding, AsciiIsOneToOneInBothPages) {
  EXPECT_EQ(Ansi(u"Zadejte a,b:"), "Zadejte a,b:");
  EXPECT_EQ(Oem(u"Exception EInOutError in module rovnice.exe at 00032FFB.\r\n"),
            "Exception EInOutError in module rovnice.exe at 00032FFB.\r\n");
  EXPECT_EQ(Ansi(u""), "");
  EXPECT_EQ(Ansi(u"abc", 2), "ab");
  EXPECT_EQ(Oem(u"abc", 0), "");
}

// e-acute is 0xE9 in 1252 and 0x82 in 437; r-caron is in neither and comes out as
// its best fit, a plain r, not the default character.
TEST(Win32TextEncoding, EachPageWithItsBestFit) {
  if (GetACP() != 1252 || GetOEMCP() != 437) {
    GTEST_SKIP() << "code pages " << GetACP() << " and " << GetOEMCP() << ", not 1252 and 437";
  }
  EXPECT_EQ(Ansi(u"rovnic\u00E9.exe"), "rovnic\xE9.exe");
  EXPECT_EQ(Oem(u"rovnic\u00E9.exe"), "rovnic\x82.exe");
  EXPECT_EQ(Ansi(u"rovnice-\u0159.exe"), "rovnice-r.exe");
  EXPECT_EQ(Oem(u"rovnice-\u0159.exe"), "rovnice-r.exe");
}

}  // namespace
}  // namespace rovnice::platform
