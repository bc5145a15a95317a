#pragma once
// The command line of rovnice-conform.
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Defaults.h"

namespace rovnice::conform {

// A mistake on the command line; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks mostly wait (input sent late, a pause, the end of a pipe): four at once
// for each processor.
unsigned DefaultJobs();

struct Options {
  std::vector<std::string> command;  // COMMAND [ARGS...] after "--"
  std::vector<std::string> wrapper;  // leading words put before COMMAND ("wine")
  std::string platform = "linux";
  std::optional<std::string> cases;  // the case folder; default: the one installed with the tool
  bool variants = false;
  std::optional<std::size_t> random;  // this many random dialogues instead of the cases
  std::optional<std::uint64_t> seed;  // of --random; default: kDefaultSeed
  std::vector<std::string> reference;  // default: the rovnice beside the tool
  std::optional<std::string> junit;
  std::optional<std::string> json;
  std::vector<std::string> run;   // globs on check names: only these run
  std::vector<std::string> skip;  // globs on check names: these do not run
  unsigned jobs = DefaultJobs();
  std::chrono::seconds timeout = kDefaultTimeout;
  std::size_t maxOutput = kDefaultMaxOutput;
  std::uint64_t maxFileSize = kDefaultMaxFileSize;
  std::optional<std::uint64_t> maxMemory;
  bool sandbox = false;
  std::vector<std::string> writable;  // folders writable inside the sandbox
  std::string stderrNoise;               // lines of stderr from an emulator, dropped
  std::vector<std::string> windowsParent;  // the Windows parent launcher, with leading words
  bool help = false;
  bool version = false;
};

// Throws UsageError.
Options ParseOptions(int argc, const char* const* argv);

// The usage text, with the defaults filled in.
std::string Usage();

}  // namespace rovnice::conform
