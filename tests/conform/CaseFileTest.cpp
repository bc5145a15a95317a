// The case-file reader: every mistake fails the file with a message that names
// the bad word and its line, so that a typo never leaves a case skipped.
#include <gtest/gtest.h>

#include "ByteText.h"
#include "CaseCheck.h"
#include "CaseFile.h"

namespace rovnice::conform {
namespace {

// The parser takes the known platforms as an argument, so "linxu" is a mistake only because this
// list lacks it.
const std::vector<std::string> kPlatforms = {"linux", "wasm", "windows"};

// Text that parses gives "no error", which contains none of the expected parts, so a mistake that
// slips through fails its test. Other exception types are not caught here.
std::string ErrorOf(const std::string& text) {
  try {
    ParseCaseFile("typo.cases", "typo", text, kPlatforms);
  } catch (const CaseFileError& error) {
    return error.what();
  }
  return "no error";
}

struct Mistake {
  const char* text;
  const char* message;  // a part of the message
};

// GoogleTest calls this to show the parameter; the escapes keep a text of several lines on one
// line.
void PrintTo(const Mistake& mistake, std::ostream* out) { *out << QuoteBytes(mistake.text); }

class CaseFileMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(CaseFileMistake, FailsTheFileNamingTheWord) {
  const std::string error = ErrorOf(GetParam().text);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Typos, CaseFileMistake,
    ::testing::Values(
        Mistake{"case a\nplatforms: linxu\n", "typo.cases:2: platforms: unknown platform \"linxu\""},
        Mistake{"case a\nplatforms: linux windwos\n", "unknown platform \"windwos\""},
        Mistake{"case a\nwindows-parent: input=pipe-clsoed\n",
                "typo.cases:2: windows-parent: unknown set-up \"input=pipe-clsoed\""},
        Mistake{"case a\nwindows-parent: exit-code,debuger\n", "unknown set-up \"debuger\""},
        Mistake{"case a\nwindows-parent: input,\n", "unknown set-up \"\""},
        Mistake{"case a\nstdin-from: fifa\n", "typo.cases:2: stdin-from \"fifa\" is none of pipe, file"},
        Mistake{"case a\nstdout-to: fifo\n", "stdout-to \"fifo\" is none of"},
        Mistake{"case a\nstderr-to: file\n", "stderr-to \"file\" is none of pipe, closed"},
        Mistake{"case a\nstdin-from: file\nawait: \"x\"\n", "need input fed while it runs"},
        Mistake{"case a\nstdout-to: file\nawait: \"x\"\n", "await needs stdout captured while it runs"},
        Mistake{"case a\nstdin-from: directory\nstdin: \"1\"\n", "no input can be sent to stdin-from directory"},
        Mistake{"case a\nstdout-to: full\nstdout: \"x\"\n", "this stdout-to captures nothing"},
        Mistake{"case a\ndrain-after: 5\n", "drain-after goes with stdout-to pipe-nonblocking-full"},
        Mistake{"case a\nstderr-to: closed\nstderr: \"x\"\n", "a closed stderr captures nothing"},
        Mistake{"case a\nkey: 1\n", "unknown key \"key\""},
        Mistake{"case a\nstdout: \"x\"\nstdout: \"y\"\n", "typo.cases:3: \"stdout\" given twice"},
        Mistake{"case a\nexit: 0\nexit: 1\n", "typo.cases:3: \"exit\" given twice"},
        Mistake{"case a\ncase a\n", "typo.cases:2: case \"a\" given twice"},
        Mistake{"case a\nstdin: \"2\\q\"\n", "typo.cases:2: a backslash before \"q\" is no escape"},
        Mistake{"case a\nstdin: 2 4\n", "expected a double-quoted string at \"2 4\""}));

// Case files are outside input: a message shows the bytes it echoes as escapes and
// cuts a long one short, so that it never writes raw binary to a terminal.
TEST(CaseFileMessages, ShowBytesThatAreNotPrintableAsEscapes) {
  // The row with the NUL passes its length, since a string built from a plain literal would end at
  // that byte.
  const std::vector<std::pair<std::string, std::string>> mistakes = {
      {std::string("case a\n\x01\x1b[2J: 1\n"), "\\x01\\x1b[2J"},
      {std::string("case a\nstdin-from: p\xffipe\n"), "p\\xffipe"},
      {std::string("case a\nstdin: \"\\\x07\"\n"), "a backslash before \"\\x07\" is no escape"},
      {std::string("case a\nplatforms: \x9b\n"), "\\x9b"},
      {std::string("case a\nstdin: ") + std::string(1000, '\x02') + "\n", "\\x02\\x02"},
      {std::string("case \x00\n", 8), "\\x00"},
  };
  for (const auto& [text, shown] : mistakes) {
    const std::string error = ErrorOf(text);
    EXPECT_NE(error.find(shown), std::string::npos) << error;
    for (const char c : error) {
      // The limits are those of printable ASCII, so a line feed in the message fails too. The cast
      // shows a byte from 128 up as its own value where char is signed.
      ASSERT_TRUE(c >= 32 && c <= 126) << "a raw byte " << int(static_cast<unsigned char>(c)) << " in "
                                       << QuoteBytes(error);
    }
    // The 1000 bytes of value 2 would take 4000 characters as escapes, so this limit holds only if
    // the echo is cut.
    EXPECT_LT(error.size(), 400u) << error;
  }
}

TEST(CaseFile, EveryKnownNameIsAccepted) {
  // A name the parser does not know would throw CaseFileError and so fail the test; the one
  // windows-parent line also shows that set-ups join with commas.
  const std::vector<Case> cases = ParseCaseFile("good.cases", "good",
                                                "case a\nplatforms: linux wasm windows\n"
                                                "windows-parent: input,output,error,input=pipe-closed,"
                                                "input=write-only-file,output=nowait-pipe,output=file,"
                                                "debugger,exit-code\n",
                                                kPlatforms);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].platforms.size(), 3u);
}

TEST(CaseFile, EverySetUpOfTheTableIsReadByItsName) {
  // The loop walks the table itself, so a new row is covered without a change here.
  for (const rovnice::conform::SetUp& setUp : AllSetUps()) {
    const std::string text = "case a\n" + std::string(SetUpKey(setUp.stream)) + ": " + std::string(setUp.name) + "\n";
    const std::vector<Case> cases = ParseCaseFile("good.cases", "good", text, kPlatforms);
    // The stream decides which of the three pointers the key must have filled; at() throws if no
    // case was parsed, where an index would be undefined.
    const rovnice::conform::SetUp* read = setUp.stream == Stream::Input    ? cases.at(0).input
                        : setUp.stream == Stream::Output ? cases.at(0).output
                                                         : cases.at(0).error;
    // Compares addresses, not contents: a case must point at the table's own row, so AllSetUps has
    // to hand out the same objects each time. Two rows of one stream with the same name would fail
    // here, because at most one of them can be found.
    EXPECT_EQ(read, &setUp) << text;
  }
}

TEST(Variants, AreTheTableRowsThatStandInForAPipe) {
  std::vector<std::string> names;
  for (const Variant& variant : InvariantSetUps()) names.push_back(variant.name);
  // Order and number count as well as the names, so adding, removing or moving a row that stands
  // in for a pipe means changing this list. The names also begin the names of the variant checks,
  // as in stdin_file.solver__plain.
  EXPECT_EQ(names, (std::vector<std::string>{"stdin_file", "stdin_socket", "stdin_pipe_nonblocking", "stdin_fifo",
                                             "stdout_file", "stdout_socket", "stdout_pipe_nonblocking_full"}));
}

}  // namespace
}  // namespace rovnice::conform
