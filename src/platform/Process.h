#pragma once
// What the error layer and the exit sequence need of the process itself: start-up
// preparation, the program's own file name, the module behind a code address, the
// last-chance question before an unhandled failure is reported, and the exit.
// Direct writes to the standard error and output handles go through Devices().
#include <cstdint>
#include <string>

namespace rovnice::platform {

// Start-up, before anything else. `programPath` is the path the program was started
// by (argv[0]; may be null), a fallback for ProgramFileName where the platform has
// no better source. POSIX: a vanished reader must give a write error, not a signal.
void PrepareProcess(const char* programPath);

// The program's own file name without its directory; empty when none is known.
std::u16string ProgramFileName();

// The loaded module that holds `address`, if its file can be named: the module's
// file name without its directory and its load address.
struct ModuleInfo {
  std::u16string fileName;
  std::uintptr_t loadAddress = 0;
};
bool FindModule(const void* address, ModuleInfo& module);

// Asked before an unhandled failure is reported: true lets the report go on; false
// declines: nothing is reported and the process ends with the fault code.
bool LastChanceFilterGoesOn(std::uint32_t faultCode, const void* codeAddress);

// Ends the process with `code`; the last call the process makes.
[[noreturn]] void ExitWithCode(std::int32_t code);

}  // namespace rovnice::platform
