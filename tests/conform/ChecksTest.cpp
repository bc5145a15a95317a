// The checks of a run and their names, as the suite and the tool list them.
#include <gtest/gtest.h>

#include "CaseFile.h"
#include "Checks.h"

namespace rovnice::conform {
namespace {

std::vector<std::string> Names(const std::vector<Check>& checks) {
  std::vector<std::string> names;
  for (const Check& check : checks) names.push_back(check.Name());
  return names;
}

// Only "plain" qualifies for variants on both platforms: the second case chooses its own stdin,
// the third waits for output, and the last is limited to linux.
class ChecksOfAFile : public ::testing::Test {
 protected:
  const std::vector<Case> cases_ = ParseCaseFile("solver.cases", "solver",
                                                 "case plain\nstdin: \"2 4\\n\\n\"\n"
                                                 "case on_a_terminal\nstdin-from: terminal\n"
                                                 "case awaits\nawait: \"Zadejte\"\n"
                                                 "case linux_only\nplatforms: linux\n",
                                                 {"linux", "windows"});
  // Points into cases_, which must stay declared first, as members are initialised in the order of
  // their declaration.
  std::vector<const Case*> listed_ = {&cases_[0], &cases_[1], &cases_[2], &cases_[3]};
};

TEST_F(ChecksOfAFile, AreEveryCaseByFileAndName) {
  EXPECT_EQ(Names(CaseChecks(listed_)), (std::vector<std::string>{"solver.plain", "solver.on_a_terminal",
                                                                  "solver.awaits", "solver.linux_only"}));
}

// Plain pipes with input sent at once take variants, and only on their platforms.
TEST_F(ChecksOfAFile, TakeVariantsWhenPlainAndOnThePlatform) {
  Platform windows;
  windows.name = "windows";
  const std::vector<Check> checks = VariantChecks(listed_, windows);
  // On windows one case of the four is left, so there is one check for each variant.
  ASSERT_EQ(checks.size(), InvariantSetUps().size());
  // A variant check puts its variant before the dot and joins file and case with two underscores.
  EXPECT_EQ(checks.front().Name(), "stdin_file.solver__plain");
  EXPECT_EQ(checks.front().variant->setUp->name, "file");
  Platform linux;
  // Here "plain" and "linux_only" both count, which needs a default Platform to be named linux.
  EXPECT_EQ(VariantChecks(listed_, linux).size(), 2 * InvariantSetUps().size());
}

}  // namespace
}  // namespace rovnice::conform
