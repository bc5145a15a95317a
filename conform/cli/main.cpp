// rovnice-conform [options] -- COMMAND [ARGS...]: checks another program against
// rovnice with rovnice's own end-to-end cases, or with random dialogues compared
// with a reference rovnice. Exit status 0: every byte matches; 1: something
// differs or a check erred (a timeout, a stream past the cap, a failed start); 2:
// the check could not run; 128 + the signal when SIGHUP, SIGINT or SIGTERM
// interrupted it.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "ByteText.h"
#include "CaseFolder.h"
#include "CheckRun.h"
#include "CheckSelection.h"
#include "Checks.h"
#include "ChildProcesses.h"
#include "CommandPaths.h"
#include "Interruption.h"
#include "JUnit.h"
#include "Jobs.h"
#include "JsonReport.h"
#include "Options.h"
#include "RandomDialogues.h"
#include "Report.h"
#include "Sandbox.h"

#ifndef ROVNICE_VERSION
#error "ROVNICE_VERSION must name the version"
#endif

namespace {

namespace fs = std::filesystem;
using namespace rovnice;

constexpr int kAllMatch = 0;
constexpr int kDiffers = 1;
constexpr int kCannotCheck = 2;

// Stops the tool with a message and exit status 2.
class CannotCheck : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

fs::path ToolFolder(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (error ? fs::absolute(argv0) : self).parent_path();
}

// The installed cases lie in ../share/rovnice/cases from the tool's folder, in any
// prefix; in a build tree, share/rovnice/cases beside it.
fs::path DefaultCases(const fs::path& toolFolder) {
  const fs::path installed = (toolFolder / ".." / "share" / "rovnice" / "cases").lexically_normal();
  for (const fs::path& folder : {installed, toolFolder / "share" / "rovnice" / "cases"}) {
    if (fs::is_directory(folder)) return folder.lexically_normal();
  }
  throw CannotCheck("no case folder at " + installed.string() + "; name one with --cases DIR");
}

// A program word the system can start: a path to an executable file, or a name found on PATH.
void RequireStartable(const std::string& word, const char* role) {
  if (word.find('/') != std::string::npos) {
    if (conform::Executable(word)) return;
    throw CannotCheck(std::string("cannot start the ") + role + " " + word + ": " +
                      (fs::exists(word) ? "not an executable file" : "no such file"));
  }
  if (!conform::FindOnPath(word)) {
    throw CannotCheck(std::string("cannot start the ") + role + " " + word + ": not found on PATH");
  }
}

// --sandbox: bwrap, and a trial run in it, or the reason it cannot be used here.
std::optional<conform::Sandbox> MakeSandbox(const conform::Options& options) {
  if (!options.sandbox) return std::nullopt;
  const std::optional<std::string> bwrap = conform::FindBubblewrap();
  if (!bwrap) {
    throw CannotCheck(
        "--sandbox needs bubblewrap, and there is no bwrap on PATH: install it (Debian and Ubuntu: apt-get "
        "install bubblewrap; Fedora: dnf install bubblewrap)");
  }
  for (const std::string& folder : options.writable) {
    if (!fs::is_directory(folder)) throw CannotCheck("--writable " + folder + ": no such folder");
  }
  conform::Sandbox sandbox{*bwrap, fs::read_symlink("/proc/self/exe").string(), options.writable};
  if (const std::optional<std::string> why = conform::WhySandboxFails(sandbox)) throw CannotCheck("--sandbox: " + *why);
  return sandbox;
}

conform::Settings MakeSettings(const conform::Options& options) {
  conform::Settings settings;
  settings.command = options.wrapper;
  settings.command.insert(settings.command.end(), options.command.begin(), options.command.end());
  settings.timeout = options.timeout;
  settings.stderrNoise = options.stderrNoise;
  settings.windowsParent = options.windowsParent;
  settings.limits.output = options.maxOutput;
  settings.limits.fileSize = options.maxFileSize;
  settings.limits.memory = options.maxMemory;
  RequireStartable(settings.command.front(), "program");
  if (!settings.windowsParent.empty()) RequireStartable(settings.windowsParent.front(), "Windows parent launcher");
  return settings;
}

// The platform named by --platform, from the folder's platform.values.
conform::Platform ChosenPlatform(const conform::PlatformValues& values, const std::string& name) {
  try {
    return conform::FindPlatform(values, name);
  } catch (const conform::CaseFileError& error) {
    throw CannotCheck(std::string("--platform: ") + error.what());
  }
}

// The cases of the folder; every broken file is reported, and then nothing runs.
std::deque<conform::Case> LoadCases(const fs::path& folder, const conform::Options& options,
                                    conform::Settings& settings) {
  if (!fs::is_directory(folder)) throw CannotCheck("no case folder " + folder.string());
  const auto isCaseFile = [](const fs::directory_entry& entry) { return entry.path().extension() == ".cases"; };
  if (std::none_of(fs::directory_iterator(folder), fs::directory_iterator(), isCaseFile)) {
    throw CannotCheck("no cases in " + folder.string() + " (files named *.cases)");
  }
  conform::CaseFolder loaded = conform::LoadCaseFolder(folder);
  for (const conform::BrokenFile& broken : loaded.broken) std::cerr << "rovnice-conform: " << broken.message << "\n";
  if (!loaded.broken.empty()) throw CannotCheck("the case files above have mistakes");
  if (loaded.cases.empty()) throw CannotCheck("no cases in " + folder.string() + " (files named *.cases)");
  settings.platform = ChosenPlatform(loaded.values, options.platform);
  return std::move(loaded.cases);
}

// Random dialogues take only the platform from the installed case folder.
std::deque<conform::Case> MakeDialogues(const conform::Options& options, const fs::path& toolFolder,
                                        conform::Settings& settings) {
  try {
    settings.platform = ChosenPlatform(conform::LoadPlatformValues(DefaultCases(toolFolder)), options.platform);
  } catch (const conform::CaseFileError& error) {
    throw CannotCheck(error.what());
  }
  std::vector<std::string> reference = options.reference;
  if (reference.empty()) reference = {(toolFolder / "rovnice").string()};
  RequireStartable(reference.front(), "reference");
  const std::vector<std::string> inputs =
      conform::RandomInputs(*options.random, options.seed.value_or(conform::kDefaultSeed));
  std::vector<conform::Case> made(inputs.size());
  conform::ForEachAtOnce(inputs.size(), options.jobs, [&](std::size_t i) {
    made[i] = conform::DialogueCase(i, inputs[i], reference, options.timeout);
  });
  return {made.begin(), made.end()};
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
  }
  return "a signal";
}

int Check(const conform::Options& options, const fs::path& toolFolder) {
  conform::Settings settings = MakeSettings(options);
  const std::optional<conform::Sandbox> sandbox = MakeSandbox(options);
  if (sandbox) settings.sandbox = &*sandbox;
  const std::deque<conform::Case> cases =
      options.random
          ? MakeDialogues(options, toolFolder, settings)
          : LoadCases(options.cases ? fs::path(*options.cases) : DefaultCases(toolFolder), options, settings);
  std::vector<const conform::Case*> listed;
  for (const conform::Case& c : cases) listed.push_back(&c);
  std::vector<conform::Check> checks = conform::CaseChecks(listed);
  if (options.variants) {
    const std::vector<conform::Check> variants = conform::VariantChecks(listed, settings.platform);
    checks.insert(checks.end(), variants.begin(), variants.end());
  }
  checks = conform::SelectChecks(checks, options.run, options.skip);
  if (checks.empty()) throw CannotCheck("no check is chosen by --run and --skip");

  const conform::ChecksDone done = conform::RunChecks(checks, settings, options.jobs, std::cout);
  // Whatever a run left behind when its keeper was lost came back to this process.
  conform::EndEveryChild();
  const int interruption = conform::InterruptingSignal();
  if (interruption != 0) {
    std::cout << "interrupted by " << SignalName(interruption) << ": " << checks.size() - done.checks.size()
              << " of " << checks.size() << " checks not done\n";
  }
  conform::WriteSummary(std::cout, done.checks, done.outcomes);
  if (options.junit) conform::WriteJUnit(*options.junit, done.checks, done.outcomes);
  if (options.json) conform::WriteJson(*options.json, done.checks, done.outcomes, settings);
  if (interruption != 0) return 128 + interruption;
  const conform::Tally tally = conform::Count(done.outcomes);
  return tally.differed == 0 && tally.errors == 0 ? kAllMatch : kDiffers;
}

// Ctrl+C, SIGTERM, SIGHUP: every run in progress ends, its processes killed, and
// the report so far is written. A second one ends the tool at once.
void CatchInterruptions() {
  struct sigaction interrupt {};
  interrupt.sa_handler = conform::Interrupt;
  interrupt.sa_flags = static_cast<int>(SA_RESETHAND);
  ::sigemptyset(&interrupt.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &interrupt, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // The tool's own file, run inside bubblewrap to start the program there.
  if (argc > 1 && std::string_view(argv[1]) == conform::kStarterWord) return conform::RunSandboxStarter(argc, argv);
  // A program that stops reading must not take the tool down with it.
  ::signal(SIGPIPE, SIG_IGN);
  CatchInterruptions();
  try {
    const conform::Options options = conform::ParseOptions(argc, argv);
    if (options.help) {
      std::cout << conform::Usage();
      return kAllMatch;
    }
    if (options.version) {
      std::cout << "rovnice-conform " << ROVNICE_VERSION << "\n";
      return kAllMatch;
    }
    return Check(options, ToolFolder(argv[0]));
  } catch (const conform::UsageError& error) {
    std::cerr << "rovnice-conform: " << error.what() << "\n" << conform::Usage();
  } catch (const std::exception& error) {
    std::cerr << "rovnice-conform: " << error.what() << "\n";
  }
  return kCannotCheck;
}
