// The end-to-end suite: every case of the *.cases files becomes a test of its own.
//
// Environment:
//   ROVNICE_COMMAND    the program to run, with leading words ("wine build-win32/rovnice.exe");
//                      default: the program this build made
//   ROVNICE_PLATFORM   linux (default) or windows: picks per-platform values and cases;
//                      on windows a start that ends with exit code 1 before writing
//                      anything (Wine does so now and then) runs once more
//   ROVNICE_E2E_CASES  the folder of *.cases and platform.values; default: the source folder
//   ROVNICE_E2E_TIMEOUT  seconds a run may take before it is killed and fails (default 10)
//   ROVNICE_STDERR_NOISE  lines of standard error that start with this text are the
//                      emulator's own ("wine: " under Wine) and are dropped before comparing
//   ROVNICE_NULL_HANDLES  a launcher, with its leading words, that starts the program
//                      without the standard handles named in its last argument
//                      ("input,output"); cases with closed handles run through it
//
// With --variants, every case whose handles are plain pipes runs instead under each
// set-up that must not change its bytes (stdin from a file, a socket, a non-blocking
// pipe; stdout to a file, a socket, a non-blocking pipe that starts full), as the
// test <variant>.<suite>__<case>.
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <gtest/gtest.h>

#include "ByteText.h"
#include "CaseFile.h"
#include "CaseTest.h"

#ifndef ROVNICE_E2E_CASE_DIR
#error "ROVNICE_E2E_CASE_DIR must name the folder of the case files"
#endif
#ifndef ROVNICE_E2E_DEFAULT_COMMAND
#error "ROVNICE_E2E_DEFAULT_COMMAND must name the program under test"
#endif

namespace {

using rovnice::testing::Case;
using rovnice::testing::Settings;

std::string Environment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw rovnice::testing::CaseFileError("cannot read " + path.string());
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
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

void RegisterCase(const Case& c, const Settings& settings) {
  ::testing::RegisterTest(c.suite.c_str(), c.name.c_str(), nullptr, nullptr, c.file.c_str(), c.line,
                          [&c, &settings]() -> ::testing::Test* { return new rovnice::testing::CaseTest(c, settings); });
}

void RegisterVariants(const Case& c, const Settings& settings) {
  if (!rovnice::testing::TakesVariants(c) || !c.RunsOn(settings.platform)) return;
  for (const rovnice::testing::Variant& variant : rovnice::testing::InvariantSetups()) {
    const std::string name = c.suite + "__" + c.name;
    ::testing::RegisterTest(variant.name, name.c_str(), nullptr, nullptr, c.file.c_str(), c.line,
                            [&c, &settings, variant]() -> ::testing::Test* {
                              return new rovnice::testing::CaseTest(c, settings, variant);
                            });
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const bool variants = TakeFlag(argc, argv, "--variants");
  // A program that stops reading must not take the runner down with it.
  ::signal(SIGPIPE, SIG_IGN);

  static Settings settings;
  static std::deque<Case> cases;
  settings.command = SplitWords(Environment("ROVNICE_COMMAND", ROVNICE_E2E_DEFAULT_COMMAND));
  settings.platform = Environment("ROVNICE_PLATFORM", "linux");
  settings.timeoutSeconds = std::atoi(Environment("ROVNICE_E2E_TIMEOUT", "10").c_str());
  if (settings.timeoutSeconds <= 0) settings.timeoutSeconds = 10;
  settings.stderrNoise = Environment("ROVNICE_STDERR_NOISE", "");
  settings.nullHandles = SplitWords(Environment("ROVNICE_NULL_HANDLES", ""));
  const std::filesystem::path folder = Environment("ROVNICE_E2E_CASES", ROVNICE_E2E_CASE_DIR);

  try {
    const std::filesystem::path valuesFile = folder / "platform.values";
    settings.values = rovnice::testing::ParsePlatformValues(valuesFile.string(), ReadFile(valuesFile));
  } catch (const std::exception& error) {
    RegisterBrokenFile("platform_values", error.what());
  }

  std::vector<std::filesystem::path> files;
  std::error_code listing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, listing)) {
    if (entry.path().extension() == ".cases") files.push_back(entry.path());
  }
  if (listing) RegisterBrokenFile("case_folder", "cannot list " + folder.string() + ": " + listing.message());
  std::sort(files.begin(), files.end());

  for (const auto& path : files) {
    const std::string suite = path.stem().string();
    try {
      for (Case& c : rovnice::testing::ParseCaseFile(path.filename().string(), suite, ReadFile(path))) {
        cases.push_back(std::move(c));
      }
    } catch (const std::exception& error) {
      RegisterBrokenFile(suite, error.what());
    }
  }
  for (const Case& c : cases) {
    if (variants) {
      RegisterVariants(c, settings);
    } else {
      RegisterCase(c, settings);
    }
  }
  return RUN_ALL_TESTS();
}
