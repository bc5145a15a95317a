#include "Options.h"

#include <charconv>
#include <string_view>

#include "Words.h"

namespace rovnice::conform {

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
         "  --jobs N              run N cases at once (default 1)\n"
         "  --junit FILE          also write a JUnit XML report to FILE\n"
         "  --help, --version\n"
         "Exit status: 0 all match, 1 something differs, 2 the check could not run.\n";
}

namespace {

template <typename Number>
Number ParseNumber(std::string_view option, std::string_view text, Number least) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least) {
    throw UsageError(std::string(option) + " takes a number of at least " + std::to_string(least) + ", not \"" +
                     std::string(text) + "\"");
  }
  return value;
}

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  int i = 1;
  auto value = [&](std::string_view option) -> std::string {
    if (i + 1 >= argc) throw UsageError(std::string(option) + " needs a value");
    return argv[++i];
  };
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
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
      options.random = ParseNumber<std::size_t>(arg, value(arg), 1);
    } else if (arg == "--seed") {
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
    } else {
      throw UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  for (; i < argc; ++i) options.command.emplace_back(argv[i]);
  if (options.help || options.version) return options;
  if (options.command.empty()) throw UsageError("no COMMAND to check: give it after \"--\"");
  if (options.random && (options.variants || options.cases)) {
    throw UsageError("--random checks random dialogues; --cases and --variants go with the cases");
  }
  if (!options.random && !options.reference.empty()) throw UsageError("--reference goes with --random");
  if (!options.random && options.seed) throw UsageError("--seed goes with --random");
  return options;
}

}  // namespace rovnice::conform
