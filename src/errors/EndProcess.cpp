#include "errors/EndProcess.h"

#include <exception>

#include "errors/Exceptions.h"
#include "errors/RuntimeError.h"
#include "platform/Process.h"

namespace rovnice {
namespace {

constexpr int kMaxSteps = 8;
FinalizationStep gSteps[kMaxSteps] = {};
int gStepsToRun = 0;
std::int32_t gExitCode = 0;
bool gExitStarted = false;
ProcessExit gProcessExit = nullptr;

}  // namespace

void AddFinalizationStep(FinalizationStep step) {
  if (gStepsToRun < kMaxSteps) gSteps[gStepsToRun++] = step;
}

void EndProcess(std::int32_t code) {
  gExitCode = code;
  WritePendingRuntimeError(gExitCode);
  // Reverse order of start-up. The count drops before a step runs, so a sequence
  // entered again from inside a step resumes with the next one.
  std::exception_ptr failure;
  while (gStepsToRun > 0) {
    const FinalizationStep step = gSteps[--gStepsToRun];
    try {
      step();
    } catch (Exception* later) {
      // Only the first failure goes on; a later one is released here.
      if (failure) {
        ReleaseException(later);
      } else {
        failure = std::current_exception();
      }
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  gExitStarted = true;
  if (gProcessExit != nullptr) gProcessExit(gExitCode);
  platform::ExitWithCode(gExitCode);
}

std::int32_t ExitCode() { return gExitCode; }
bool ProcessExitStarted() { return gExitStarted; }
void UseProcessExit(ProcessExit exit) { gProcessExit = exit; }

void ResetExitSequence() {
  gStepsToRun = 0;
  gExitCode = 0;
  gExitStarted = false;
}

}  // namespace rovnice
