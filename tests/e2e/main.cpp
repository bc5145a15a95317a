// The end-to-end suite: every case of the *.cases files becomes a test of its own.
//
// Environment:
//   ROVNICE_COMMAND    the program to run, with leading words ("wine build-win32/rovnice.exe");
//                      default: the program this build made
//   ROVNICE_PLATFORM   a platform of platform.values, linux (default), windows or wasm:
//                      picks per-platform values and cases, and how the program runs
//   ROVNICE_E2E_CASES  the folder of *.cases and platform.values; default: conform/cases
//   ROVNICE_E2E_TIMEOUT  seconds a run may take before it is killed and fails (default:
//                      the kit's, conform/core/Defaults.h)
//   ROVNICE_STDERR_NOISE  lines of standard error that start with this text are the
//                      emulator's own ("wine: " under Wine) and are dropped before comparing
//   ROVNICE_WINDOWS_PARENT  the Windows parent launcher of conform/windows-parent, with its
//                      leading words: it starts the program with the standard handles
//                      named in its last argument ("input,output=file") as only a
//                      Windows parent makes them; on windows, cases with closed handles
//                      or a windows-parent: line run through it.
//
// With --variants, every case whose handles are plain pipes runs instead under each
// set-up of the table that must not change its bytes (stdin from a file, a socket, a
// non-blocking pipe, a FIFO; stdout to a file, a socket, a non-blocking pipe that
// starts full), as the test <variant>.<suite>__<case>.
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "ByteText.h"
#include "CaseFolder.h"
#include "CaseTest.h"
#include "ChildProcesses.h"
#include "Words.h"

#ifndef ROVNICE_E2E_CASE_DIR
#error "ROVNICE_E2E_CASE_DIR must name the folder of the case files"
#endif
#ifndef ROVNICE_E2E_DEFAULT_COMMAND
#error "ROVNICE_E2E_DEFAULT_COMMAND must name the program under test"
#endif

using namespace rovnice::conform;

namespace {

std::string Environment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// A file that cannot be read still shows up, as one failing test.
void RegisterBrokenFile(const std::string& suite, const std::string& message) {
  ::testing::RegisterTest(suite.c_str(), "case_file", nullptr, nullptr, __FILE__, __LINE__,
                          [message]() -> ::testing::Test* {
                            class Broken : public ::testing::Test {
                             public:
                              explicit Broken(std::string text) : text_(std::move(text)) {}
                              void TestBody() override { FAIL() << text_; }

                             private:
                              std::string text_;
                            };
                            return new Broken(message);
                          });
}

bool TakeFlag(int& argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != flag) continue;
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const bool variants = TakeFlag(argc, argv, "--variants");
  // A program that stops reading must not take the runner down with it.
  ::signal(SIGPIPE, SIG_IGN);

  static Settings settings;
  settings.command = SplitWords(Environment("ROVNICE_COMMAND", ROVNICE_E2E_DEFAULT_COMMAND));
  const int timeout = std::atoi(Environment("ROVNICE_E2E_TIMEOUT", "0").c_str());
  if (timeout > 0) settings.timeout = std::chrono::seconds(timeout);
  settings.stderrNoise = Environment("ROVNICE_STDERR_NOISE", "");
  settings.windowsParent = SplitWords(Environment("ROVNICE_WINDOWS_PARENT", ""));

  static CaseFolder folder = LoadCaseFolder(Environment("ROVNICE_E2E_CASES", ROVNICE_E2E_CASE_DIR));
  for (const BrokenFile& broken : folder.broken) RegisterBrokenFile(broken.suite, broken.message);
  try {
    settings.platform = FindPlatform(folder.values, Environment("ROVNICE_PLATFORM", "linux"));
  } catch (const CaseFileError& error) {
    RegisterBrokenFile("platform", std::string("ROVNICE_PLATFORM: ") + error.what());
    return RUN_ALL_TESTS();
  }
  std::vector<const Case*> cases;
  for (const Case& c : folder.cases) cases.push_back(&c);
  static const std::vector<Check> checks = variants ? VariantChecks(cases, settings.platform) : CaseChecks(cases);
  for (const Check& check : checks) {
    ::testing::RegisterTest(check.group.c_str(), check.test.c_str(), nullptr, nullptr, check.c->file.c_str(),
                            check.c->line, [&check]() -> ::testing::Test* { return new CaseTest(check, settings); });
  }
  const int status = RUN_ALL_TESTS();
  // Whatever a run left behind when its keeper was lost came back to this process.
  EndEveryChild();
  return status;
}
