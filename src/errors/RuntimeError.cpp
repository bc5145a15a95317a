/*
 * Ends the process with a runtime error in two stages: RuntimeErrorExit stores the address and
 * starts the exit sequence, and WritePendingRuntimeError later formats and writes the line from
 * that stored state.
 */
#include "errors/RuntimeError.h"

#include "console/ConsoleOutput.h"
#include "console/DigitWriters.h"
#include "errors/DirectWrite.h"
#include "errors/EndProcess.h"
#include "platform/Process.h"

namespace rovnice {
namespace {

// A flag of its own, because a pending error may have a null address.
bool gPending = false;
const void* gRuntimeErrorAddress = nullptr;

}  // namespace

void RuntimeErrorExit(std::int32_t number, const void* address) {
  gRuntimeErrorAddress = address;
  gPending = true;
  EndProcess(number);
}

void FormatRuntimeErrorText(std::int32_t number, std::uint32_t address, char (&text)[kRuntimeErrorTextLength]) {
  constexpr char kTemplate[] = "Runtime error     at 00000000";
  static_assert(sizeof kTemplate == kRuntimeErrorTextLength + 1);
  for (std::size_t i = 0; i < kRuntimeErrorTextLength; ++i) text[i] = kTemplate[i];
  // The number ends at the 17th character, the address fills the last 8.
  const std::uint8_t shown = RuntimeErrorNumber(number);
  const int digits = DecimalDigitCount(shown);
  // Right-aligned: 203 fills indexes 14 to 16, while 5 fills only index 16 and leaves the
  // template's spaces before it.
  WriteDecimalDigits(shown, digits, text + 17 - digits);
  WriteHexDigits(address, 8, text + 21);
}

std::uint32_t ShownCodeAddress(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (at <= 0xFFFFFFFFu) return static_cast<std::uint32_t>(at);
  platform::ModuleInfo module;
  // For example, 0x7FF612345678 in a module loaded at 0x7FF612340000 is shown as 00005678; without
  // a module the low 32 bits are shown.
  if (platform::FindModule(address, module)) return static_cast<std::uint32_t>(at - module.loadAddress);
  return static_cast<std::uint32_t>(at);
}

void WritePendingRuntimeError(std::int32_t exitCode) {
  if (!gPending) return;
  // Cleared before the output is drained, so a repeated call writes nothing.
  gPending = false;
  DrainOutputIgnoringFailure();
  char text[kRuntimeErrorTextLength];
  FormatRuntimeErrorText(exitCode, ShownCodeAddress(gRuntimeErrorAddress), text);
  gRuntimeErrorAddress = nullptr;
  WriteLineDirectly(platform::StandardStream::Output, reinterpret_cast<const std::uint8_t*>(text),
                    kRuntimeErrorTextLength);
}

}  // namespace rovnice
