// Byte values as case files write them: every escape gives its one byte, pieces
// join and repeat, and a mistake is named.
#include <gtest/gtest.h>

#include "ByteText.h"

namespace rovnice::conform {
namespace {

struct Written {
  const char* value;  // as the case file writes it
  std::string bytes;
};

void PrintTo(const Written& written, std::ostream* out) { *out << written.value; }

class ByteTextValue : public ::testing::TestWithParam<Written> {};

TEST_P(ByteTextValue, GivesItsBytes) {
  EXPECT_EQ(QuoteBytes(ParseByteText(GetParam().value, Escapes::Bytes)), QuoteBytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, ByteTextValue,
    ::testing::Values(Written{R"("2\r\n")", "2\r\n"}, Written{R"("\t")", "\t"},
                      Written{R"("a\0b")", std::string("a\0b", 3)}, Written{R"("\0004")", std::string("\0" "004", 4)},
                      Written{R"("\x00\x41\xff")", std::string("\0A\xff", 3)}, Written{R"("\\\"")", "\\\""},
                      Written{R"("ab" * 3 "c")", "abababc"}, Written{R"("x" * 0)", ""},
                      Written{R"("" "")", ""}));

TEST(ByteTextPattern, LeavesEscapesToTheRegexButAQuote) {
  EXPECT_EQ(ParseByteText(R"("\.\r\n\"[0-9]")", Escapes::Pattern), R"(\.\r\n"[0-9])");
}

TEST(ByteTextQuote, ShowsEveryByteThatIsNotPrintableAsAnEscape) {
  EXPECT_EQ(QuoteBytes(std::string("a\0\r\n\t\x1b\x7f\xff\"\\", 10)), R"("a\x00\r\n\t\x1b\x7f\xff\"\\")");
  EXPECT_EQ(QuoteStart(std::string(50, 'x'), 3), "\"xxx\"...");
}

}  // namespace
}  // namespace rovnice::conform
