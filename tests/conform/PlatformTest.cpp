// Platforms as platform.values defines them: the runner's treatment of each, the
// names it checks --platform against, and the values put into a case.
#include <gtest/gtest.h>

#include "ByteText.h"
#include "CaseFile.h"
#include "Platform.h"

namespace rovnice::conform {
namespace {

// linux has neither RUNNER nor EXE: without a RUNNER it is treated as not wine, and the missing
// EXE is what makes the last test's placeholder fail.
const PlatformValues kValues = ParsePlatformValues("platform.values",
                                                   "platform linux\n"
                                                   "EPIPE: \"32\"\n"
                                                   "platform windows\n"
                                                   "RUNNER: \"wine\"\n"
                                                   "EPIPE: \"233\"\n"
                                                   "EXE: \".exe\"\n");

TEST(Platform, IsTreatedAsItsRunnerSays) {
  const Platform linux = FindPlatform(kValues, "linux");
  const Platform windows = FindPlatform(kValues, "windows");
  EXPECT_FALSE(linux.wine);
  EXPECT_EQ(linux.PathPrefixLength(), 0u);
  EXPECT_TRUE(windows.wine);
  EXPECT_EQ(windows.PathPrefixLength(), 2u);  // Z:
}

TEST(Platform, NotInTheValuesIsRefusedWithTheOnesThereAre) {
  // Caught by hand because EXPECT_THROW would check the type but not the text, and the text must
  // list the platforms there are.
  try {
    FindPlatform(kValues, "windwos");
    FAIL() << "no error";
  } catch (const CaseFileError& error) {
    EXPECT_STREQ(error.what(), "no platform \"windwos\" in platform.values (it has linux, windows)");
  }
}

TEST(Platform, RunnerIsPosixOrWine) {
  EXPECT_THROW(ParsePlatformValues("platform.values", "platform x\nRUNNER: \"dosbox\"\n"), CaseFileError);
}

TEST(Platform, FillsEachPlaceholderWithItsValue) {
  const Platform windows = FindPlatform(kValues, "windows");
  // {EPIPE} and {EXE} are replaced; {x}, {} and {Lower} do not count as placeholders and stay,
  // braces included.
  EXPECT_EQ(FillPlaceholders("I/O error {EPIPE}\r\nrovnice{EXE} {x} {} {Lower}", windows),
            "I/O error 233\r\nrovnice.exe {x} {} {Lower}");
  // A placeholder without a value for the platform is an error, so it never ends up in a case as
  // literal text.
  EXPECT_THROW(FillPlaceholders("{EXE}", FindPlatform(kValues, "linux")), CaseFileError);
}

}  // namespace
}  // namespace rovnice::conform
