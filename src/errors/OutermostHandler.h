#pragma once
// The outermost handler: wraps start-up, dialogue and exit sequence, and takes
// every failure that no inner handler takes. While the error layer is installed
// the failure is reported on standard error (exit code 1); otherwise it ends as
// the runtime error kRuntimeErrorUnhandledException.
namespace rovnice {

// Runs `body` under the outermost handler, then the exit sequence with the exit
// code as it stands.
[[noreturn]] void RunUnderOutermostHandler(void (*body)());

}  // namespace rovnice
