#pragma once
// Test support for exit paths: the process exit throws ProcessExited instead of
// ending the test program, and the error layer is installed for the test's length.
#include <cstdint>

#include "console/PendingIoError.h"
#include "errors/EndProcess.h"
#include "errors/ErrorLayer.h"

namespace rovnice::testing {

struct ProcessExited {
  std::int32_t code;
};

// Runs `body`, which must end the process; returns the exit code, -1 if it did not.
template <class Body>
std::int32_t ExitCodeOf(Body body) {
  try {
    body();
  } catch (const ProcessExited& exited) {
    return exited.code;
  }
  return -1;
}

[[noreturn]] inline void ThrowProcessExited(std::int32_t code) { throw ProcessExited{code}; }

class ExitTrap {
 public:
  explicit ExitTrap(bool installLayer = true) {
    ResetExitSequence();
    UseProcessExit(&ThrowProcessExited);
    if (installLayer) InstallErrorLayer();
  }
  ~ExitTrap() {
    RemoveErrorLayer();
    UseProcessExit(nullptr);
    ResetExitSequence();
    PendingIoError = 0;
  }
  ExitTrap(const ExitTrap&) = delete;
  ExitTrap& operator=(const ExitTrap&) = delete;
};

}  // namespace rovnice::testing
