#pragma once
// What a Windows program that starts through qemu-i386 cannot be given: Wine turns
// Ctrl+C at its console into a signal to the process, which qemu-i386 does not
// survive (any 32-bit console program ends by SIGSEGV there); and a parent that
// attaches as its debugger is not seen by the program's last-chance filter there
// (the 64-bit program, and the 32-bit one where the kernel runs it, see it). Found
// out when the test runs, from the program file and the system's binfmt entry.
#include <optional>
#include <string>
#include <vector>

#include "Case.h"
#include "Platform.h"

namespace rovnice::conform {

// Why this case cannot run against COMMAND (its program file last) on PLATFORM
// here, or nothing when it can.
std::optional<std::string> WhyEmulationCannotRun(const Case& c, const std::vector<std::string>& command,
                                                 const Platform& platform);

}  // namespace rovnice::conform
