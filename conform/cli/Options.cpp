/*
 * Turns the argument vector into an Options value and holds the usage text. ParseOptions walks the
 * words before "--" once, left to right, passes numeric values through ParseNumber or ParseBytes,
 * copies what follows "--" as the command, and last of all refuses combinations that have no
 * meaning. Mistakes leave as UsageError, which main prints together with Usage(). Usage reads the
 * same constants and DefaultJobs() that initialise the Options fields, so the printed defaults
 * follow the real ones.
 */
#include "Options.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <thread>

#include "Words.h"

namespace rovnice::conform {

// Nothing ties this text to the branches of ParseOptions: a new option needs a line here and a
// branch there. The exit statuses must likewise be kept in step with main by hand.
std::string Usage() {
  return "usage: rovnice-conform [options] -- COMMAND [ARGS...]\n"
         "Runs rovnice's end-to-end cases (or random dialogues) against COMMAND and\n"
         "reports every byte that differs from rovnice's.\n"
         "  --cases DIR           the case files (default: share/rovnice/cases of the install)\n"
         "  --variants            each plain case again under the handle variants\n"
         "  --random N            N random dialogues compared with a reference program\n"
         "  --seed S              the seed of --random (default " +
         std::to_string(kDefaultSeed) +
         ")\n"
         "  --reference 'CMD'     the reference of --random (default: the rovnice beside this tool)\n"
         "  --platform P          a platform of the cases' platform.values: its values and cases (default linux)\n"
         "  --wrapper 'WORDS'     leading words before COMMAND, such as 'wine' or 'qemu-aarch64'\n"
         "  --windows-parent 'CMD'  the Windows parent launcher, for handles only it makes\n"
         "  --stderr-noise TEXT   drop lines of standard error that start with TEXT\n"
         "  --timeout S           seconds one run may take (default " +
         std::to_string(kDefaultTimeout.count()) +
         ")\n"
         "  --jobs N              run N checks at once (default 4 for each processor: " +
         std::to_string(DefaultJobs()) +
         ")\n"
         "  --run GLOB            run only the checks whose names (file.case) match; repeatable\n"
         "  --skip GLOB           leave out the checks whose names match; repeatable\n"
         "  --max-output BYTES    most bytes a run may write to each stream (default " +
         std::to_string(kDefaultMaxOutput) +
         ")\n"
         "  --max-file-size BYTES the largest file a program may write (default " +
         std::to_string(kDefaultMaxFileSize) +
         ")\n"
         "  --max-memory BYTES    the address space of each process (default: no limit)\n"
         "  --sandbox             each run inside bubblewrap: no network, the file system read-only\n"
         "  --writable DIR        with --sandbox: DIR writable too (a Wine prefix); repeatable\n"
         "  --junit FILE          also write a JUnit XML report to FILE\n"
         "  --json FILE           also write one JSON record per check to FILE\n"
         "  --help, --version\n"
         "BYTES may end in K, M or G (times 1024, 1024^2, 1024^3).\n"
         "Exit status: 0 all match, 1 something differs or a check erred, 2 the check could\n"
         "not run, 129, 130, 143 interrupted by SIGHUP, SIGINT, SIGTERM.\n";
}

// hardware_concurrency may return 0 when the count is unknown; that is taken as one processor, so
// the result is at least 4. With 8 processors it is 32.
unsigned DefaultJobs() {
  const unsigned processors = std::thread::hardware_concurrency();
  return 4 * (processors > 0 ? processors : 1);
}

namespace {

// Accepts the text only if all of it is one decimal number that fits the type; the type argument
// thus sets the upper bound and `least` the lower one.
template <typename Number>
Number ParseNumber(std::string_view option, std::string_view text, Number least) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "10s" parses as 10 and is caught
  // only by the comparison of `end`. Empty text and a number too big for the type come back in
  // `error`.
  if (error != std::errc() || end != text.data() + text.size() || value < least) {
    throw UsageError(std::string(option) + " takes a number of at least " + std::to_string(least) + ", not \"" +
                     std::string(text) + "\"");
  }
  return value;
}

// A number of bytes, perhaps with a suffix K, M or G.
std::uint64_t ParseBytes(std::string_view option, std::string_view text) {
  std::uint64_t scale = 1;
  if (!text.empty()) {
    const std::string_view units = "KMG";
    // Clearing bit 0x20 turns a lower-case letter into its capital, so "k" (0x6B) is found as "K"
    // (0x4B). A digit such as "0" (0x30) becomes 0x10 and matches no unit.
    const std::size_t unit = units.find(static_cast<char>(text.back() & ~0x20));
    if (unit != std::string_view::npos) {
      // The position in "KMG" gives the power of 1024: M is at 1, so the shift is 20 and the scale
      // 1048576.
      scale = std::uint64_t{1} << (10 * (unit + 1));
      // A lone "K" leaves empty text here, which ParseNumber then refuses.
      text.remove_suffix(1);
    }
  }
  const auto value = ParseNumber<std::uint64_t>(option, text, 1);
  // Dividing the limit avoids a product that wraps round. With G the largest value accepted is
  // 17179869183, since one more would make exactly 2^64.
  if (value > UINT64_MAX / scale) throw UsageError(std::string(option) + ": " + std::string(text) + " is too large");
  return value * scale;
}

}  // namespace

// When an option is repeated, the last value wins, except for --run, --skip and --writable, which
// collect every value.
Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  int i = 1;
  // Moves the index it shares with the loop, so the loop's own ++i then steps past the value. The
  // next word is taken whatever it looks like, so a value may begin with a dash.
  auto value = [&](std::string_view option) -> std::string {
    if (i + 1 >= argc) throw UsageError(std::string(option) + " needs a value");
    return argv[++i];
  };
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Step over the "--" itself and stop: later words belong to COMMAND, even one such as --help.
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--cases") {
      options.cases = value(arg);
    } else if (arg == "--variants") {
      options.variants = true;
    } else if (arg == "--random") {
      // The string from value() lives until the end of the full expression, long enough for the
      // view ParseNumber takes of it.
      options.random = ParseNumber<std::size_t>(arg, value(arg), 1);
    } else if (arg == "--seed") {
      // Zero is a valid seed, hence the lower bound of 0.
      options.seed = ParseNumber<std::uint64_t>(arg, value(arg), 0);
    } else if (arg == "--reference") {
      options.reference = SplitWords(value(arg));
    } else if (arg == "--platform") {
      options.platform = value(arg);
    } else if (arg == "--wrapper") {
      options.wrapper = SplitWords(value(arg));
    } else if (arg == "--windows-parent") {
      options.windowsParent = SplitWords(value(arg));
    } else if (arg == "--stderr-noise") {
      options.stderrNoise = value(arg);
    } else if (arg == "--timeout") {
      options.timeout = std::chrono::seconds(ParseNumber<int>(arg, value(arg), 1));
    } else if (arg == "--jobs" || arg == "-j") {
      options.jobs = ParseNumber<unsigned>(arg, value(arg), 1);
    } else if (arg == "--junit") {
      options.junit = value(arg);
    } else if (arg == "--json") {
      options.json = value(arg);
    } else if (arg == "--run") {
      options.run.push_back(value(arg));
    } else if (arg == "--skip") {
      options.skip.push_back(value(arg));
    } else if (arg == "--max-output") {
      options.maxOutput = static_cast<std::size_t>(ParseBytes(arg, value(arg)));
    } else if (arg == "--max-file-size") {
      options.maxFileSize = ParseBytes(arg, value(arg));
    } else if (arg == "--max-memory") {
      options.maxMemory = ParseBytes(arg, value(arg));
    } else if (arg == "--sandbox") {
      options.sandbox = true;
    } else if (arg == "--writable") {
      // Made absolute against the tool's current folder; "." and ".." are then resolved by text
      // alone, without following links. Whether the folder exists is tested later, in MakeSandbox.
      options.writable.push_back(std::filesystem::absolute(value(arg)).lexically_normal().string());
    } else {
      // A COMMAND given without "--" before it also ends up here, as an unknown option.
      throw UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  // Without a "--" the index has already reached argc, so the command stays empty.
  for (; i < argc; ++i) options.command.emplace_back(argv[i]);
  // Must come before the checks below, or --help alone would fail for want of a COMMAND.
  if (options.help || options.version) return options;
  if (options.command.empty()) throw UsageError("no COMMAND to check: give it after \"--\"");
  if (options.random && (options.variants || options.cases)) {
    throw UsageError("--random checks random dialogues; --cases and --variants go with the cases");
  }
  if (!options.random && !options.reference.empty()) throw UsageError("--reference goes with --random");
  if (!options.sandbox && !options.writable.empty()) throw UsageError("--writable goes with --sandbox");
  // The optional records that the option was given, not its value, so "--seed 0" without --random
  // is refused too.
  if (!options.random && options.seed) throw UsageError("--seed goes with --random");
  return options;
}

}  // namespace rovnice::conform
