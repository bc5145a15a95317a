// rovnice-conform [options] -- COMMAND [ARGS...]: checks another program against
// rovnice with rovnice's own end-to-end cases, or with random dialogues compared
// with a reference rovnice. Exit status 0: every byte matches; 1: something
// differs (a timeout too); 2: the check could not run.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "ByteText.h"
#include "CaseFolder.h"
#include "Checks.h"
#include "JUnit.h"
#include "Jobs.h"
#include "Options.h"
#include "RandomDialogues.h"
#include "Report.h"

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
  for (const fs::path& folder : {toolFolder / ".." / "share" / "rovnice" / "cases", toolFolder / "share" / "rovnice" / "cases"}) {
    if (fs::is_directory(folder)) return folder.lexically_normal();
  }
  throw CannotCheck("no case folder at " + (toolFolder / ".." / "share" / "rovnice" / "cases").lexically_normal().string() +
                    "; name one with --cases DIR");
}

// A program word the system can start: a path to an executable file, or a name found on PATH.
void RequireStartable(const std::string& word, const char* role) {
  auto runnable = [](const fs::path& path) { return fs::is_regular_file(path) && ::access(path.c_str(), X_OK) == 0; };
  if (word.find('/') != std::string::npos) {
    if (runnable(word)) return;
    throw CannotCheck(std::string("cannot start the ") + role + " " + word + ": " +
                      (fs::exists(word) ? "not an executable file" : "no such file"));
  }
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, colon - start);
    if (runnable(fs::path(folder.empty() ? "." : folder) / word)) return;
    start = colon + 1;
  }
  throw CannotCheck(std::string("cannot start the ") + role + " " + word + ": not found on PATH");
}

conform::Settings MakeSettings(const conform::Options& options) {
  conform::Settings settings;
  settings.command = options.wrapper;
  settings.command.insert(settings.command.end(), options.command.begin(), options.command.end());
  settings.timeout = options.timeout;
  settings.stderrNoise = options.stderrNoise;
  settings.windowsParent = options.windowsParent;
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

int Check(const conform::Options& options, const fs::path& toolFolder) {
  conform::Settings settings = MakeSettings(options);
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

  std::vector<conform::Outcome> outcomes(checks.size());
  conform::Progress progress(checks.size(), ::isatty(STDERR_FILENO) == 1);
  std::mutex progressLock;
  conform::ForEachAtOnce(checks.size(), options.jobs, [&](std::size_t i) {
    const conform::Check& check = checks[i];
    outcomes[i] = conform::RunAndCompare(*check.c, settings, check.variant ? &*check.variant : nullptr);
    const std::lock_guard lock(progressLock);
    progress.Done(!outcomes[i].skipped && !outcomes[i].Passed());
  });
  progress.Clear();

  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (outcomes[i].retried) std::cout << conform::RetryNote(outcomes[i]) << "\n";
    if (!outcomes[i].skipped && !outcomes[i].Passed()) conform::WriteDifference(std::cout, checks[i], outcomes[i]);
  }
  conform::WriteSummary(std::cout, checks, outcomes);
  if (options.junit) conform::WriteJUnit(*options.junit, checks, outcomes);
  return conform::Count(outcomes).differed == 0 ? kAllMatch : kDiffers;
}

}  // namespace

int main(int argc, char** argv) {
  // A program that stops reading must not take the tool down with it.
  ::signal(SIGPIPE, SIG_IGN);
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
