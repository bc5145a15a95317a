// The whole program, start-up to exit, on the fake device: any standard input cut
// into reads of random sizes, output to a file or a console, with read and write
// failures injected. It must end with exit code 0 or 1 and write only ASCII. With
// no failure injected it must write the prompt and one line (and a report with exit
// code 1 only after that line), the very bytes it writes when the same input comes in
// one block to a file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "app/StartUp.h"
#include "errors/OutermostHandler.h"

namespace {

using rovnice::platform::DeviceKind;

// Error numbers a device may fail with, the largest one included for the report text.
constexpr std::int32_t kErrorNumbers[] = {5, 9, 11, 21, 28, 32, 2147483647};

struct Failure {
  std::size_t at;  // read: the input piece it comes before; write: the write's index
  std::int32_t error;
};

struct Run {
  std::string input;
  std::vector<std::uint32_t> pieces;  // sizes the input is cut into; empty: one block
  DeviceKind outputKind = DeviceKind::Other;
  std::vector<Failure> readFailures;
  std::vector<Failure> writeFailures;
};

struct Outcome {
  std::int32_t exitCode;
  std::string written;
};

// The whole program on a fake device set up as `run` describes.
Outcome RunOnFakeDevice(const Run& run) {
  rovnice::testing::FakeDevice device;
  device.outputKind = run.outputKind;
  std::size_t offset = 0;
  for (std::size_t piece = 0; piece <= run.pieces.size(); ++piece) {
    for (const Failure& f : run.readFailures) {
      if (f.at == piece) device.AddReadFailure(f.error);
    }
    if (piece == run.pieces.size()) break;
    const std::string_view bytes = std::string_view(run.input).substr(offset, run.pieces[piece]);
    device.AddInput(bytes, run.pieces[piece]);
    offset += bytes.size();
  }
  if (offset < run.input.size()) device.AddInput(std::string_view(run.input).substr(offset));
  for (const Failure& f : run.writeFailures) device.FailWrite(f.at, f.error);

  const rovnice::testing::ExitTrap trap(false);
  const std::int32_t code =
      rovnice::testing::ExitCodeOf([] { rovnice::RunUnderOutermostHandler(&rovnice::StartUpAndRunDialogue); });
  return Outcome{code, device.Written()};
}

// The cut of the input into reads: a mix of single bytes, small and large pieces.
std::vector<std::uint32_t> CutIntoPieces(std::size_t length, std::uint64_t seed) {
  std::vector<std::uint32_t> pieces;
  const std::uint32_t largest = (seed & 3) == 0 ? 1 : (seed & 3) == 1 ? 8 : (seed & 3) == 2 ? 64 : 200;
  std::size_t left = length;
  while (left > 0) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const auto piece = static_cast<std::uint32_t>(1 + (seed >> 33) % largest);
    pieces.push_back(piece);
    left -= std::min<std::size_t>(left, piece);
  }
  return pieces;
}

[[noreturn]] void Fail(const Run& run, const Outcome& got, const char* what) {
  std::fprintf(stderr, "%s\ninput (%zu bytes), exit %d, output:\n%s\n", what, run.input.size(), got.exitCode,
               got.written.c_str());
  std::abort();
}

bool AllAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) > 127) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The set-up comes from the end of the data, so that a seed is its input followed
  // by a few zero bytes; the rest is the standard input.
  FuzzedDataProvider provider(data, size);
  const auto flags = provider.ConsumeIntegral<std::uint8_t>();
  const auto cutSeed = provider.ConsumeIntegral<std::uint32_t>();
  Run run;
  run.outputKind = (flags & 1) != 0 ? DeviceKind::Character : DeviceKind::Other;
  const auto failure = [&provider](std::size_t range) {
    const std::size_t at = provider.ConsumeIntegralInRange<std::size_t>(0, range);
    return Failure{at, provider.PickValueInArray(kErrorNumbers)};
  };
  for (int n = (flags >> 1) & 3; n > 0; --n) run.readFailures.push_back(failure(40));
  for (int n = (flags >> 3) & 3; n > 0; --n) run.writeFailures.push_back(failure(5));
  run.input = provider.ConsumeRemainingBytesAsString();
  run.pieces = CutIntoPieces(run.input.size(), cutSeed ^ 0x9E3779B97F4A7C15ull);

  const Outcome got = RunOnFakeDevice(run);
  if (got.exitCode != 0 && got.exitCode != 1) Fail(run, got, "an exit code other than 0 and 1");
  if (!AllAscii(got.written)) Fail(run, got, "a byte outside ASCII");
  if (!run.readFailures.empty() || !run.writeFailures.empty()) return 0;

  // The prompt and one line; only a report line that fails in turn (a rejected number
  // still pending behind a math failure) adds the report on standard error and exit 1.
  constexpr std::string_view kPrompt = "Zadejte a,b:";
  const std::string_view written = got.written;
  const std::size_t lineEnd = written.find("\r\n");
  if (written.substr(0, kPrompt.size()) != kPrompt || lineEnd == std::string_view::npos ||
      written.find('\n') != lineEnd + 1) {
    Fail(run, got, "not the prompt followed by a line");
  }
  const std::string_view rest = written.substr(lineEnd + 2);
  if (got.exitCode == 0 ? !rest.empty() : rest.substr(0, 10) != "Exception ") {
    Fail(run, got, "more than one line, or exit code 1 without a report");
  }
  Run oneBlock;
  oneBlock.input = run.input;
  const Outcome want = RunOnFakeDevice(oneBlock);
  if (got.exitCode != want.exitCode || got.written != want.written) {
    Fail(run, got, ("differs from the same input in one block:\n" + want.written).c_str());
  }
  return 0;
}
