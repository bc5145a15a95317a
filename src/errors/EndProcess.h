#pragma once
// The exit sequence every orderly end goes through. Start-up registers one
// finalization step per layer; EndProcess runs them in reverse, each at most once,
// then exits. The process exit itself can be swapped in tests.
#include <cstdint>

namespace rovnice {

using FinalizationStep = void (*)();
void AddFinalizationStep(FinalizationStep step);

// Runs the exit sequence and ends the process with `code`. When a step raises,
// the remaining steps still run and the exception then goes on to the caller.
[[noreturn]] void EndProcess(std::int32_t code);

// The exit code: 0 until the process is ended with another one.
std::int32_t ExitCode();

// True once the exit sequence has handed over to the process exit: the outermost
// handler then lets a test's exit through.
bool ProcessExitStarted();

// Tests: an exit that does not return (it throws); nullptr restores the platform's.
using ProcessExit = void (*)(std::int32_t code);
void UseProcessExit(ProcessExit exit);
// Tests: forgets the registered steps and the exit code.
void ResetExitSequence();

}  // namespace rovnice
