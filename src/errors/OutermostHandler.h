#pragma once
// The outermost handler: wraps start-up, dialogue and exit sequence, and takes
// every failure that no inner handler takes. While the error layer is installed
// the failure is reported on standard error (exit code 1); otherwise it ends as
// the runtime error kRuntimeErrorUnhandledException.
namespace rovnice {

// Runs `body` (which normally ends in EndProcess) under the outermost handler.
[[noreturn]] void RunUnderOutermostHandler(void (*body)());

}  // namespace rovnice
