// The Win32 text conversion: ANSI 1252 for the channels and OEM 437 for the failure
// report under Wine with a C.UTF-8 locale, as on a Western Windows, and whichever
// pages another locale has; the system's best-fit mapping for characters a page
// lacks.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"
#include "platform/win32/Win32CodePage.h"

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

std::string InPage(unsigned codePage, std::u16string_view text) {
  std::string out(64, '\0');
  out.resize(EncodeInCodePage(codePage, text, reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  return out;
}

// e-acute is 0xE9 in 1252 and 0x82 in 437; r-caron is in neither and comes out as
// its best fit, a plain r, not the default character. The test names its pages
// itself, so it holds under every locale.
TEST(Win32TextEncoding, EachPageWithItsBestFit) {
  EXPECT_EQ(InPage(1252, u"rovnic\u00E9.exe"), "rovnic\xE9.exe");
  EXPECT_EQ(InPage(437, u"rovnic\u00E9.exe"), "rovnic\x82.exe");
  EXPECT_EQ(InPage(1252, u"rovnice-\u0159.exe"), "rovnice-r.exe");
  EXPECT_EQ(InPage(437, u"rovnice-\u0159.exe"), "rovnice-r.exe");
}

// The channels write in the system's ANSI page, the failure report in its OEM page.
// Letters of several scripts, so that two different pages give different bytes;
// under C.UTF-8 (1252 and 437) e-acute differs, under a Russian locale (1251 and
// 866) the Cyrillic Zhe.
TEST(Win32TextEncoding, TheChannelsTakeTheAnsiPageTheReportTheOemPage) {
  const std::u16string text = u"\u00E9\u0159\u0416\u03B1\u00A7";
  EXPECT_EQ(Ansi(text), InPage(GetACP(), text)) << "ANSI page " << GetACP();
  EXPECT_EQ(Oem(text), InPage(GetOEMCP(), text)) << "OEM page " << GetOEMCP();
  if (GetACP() == 1252 && GetOEMCP() == 437) {
    EXPECT_EQ(Ansi(u"rovnic\u00E9.exe"), "rovnic\xE9.exe");
    EXPECT_EQ(Oem(u"rovnic\u00E9.exe"), "rovnic\x82.exe");
  }
}

}  // namespace
}  // namespace rovnice::platform
