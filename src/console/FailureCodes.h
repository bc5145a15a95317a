#pragma once
// Every number by which this program names a failure of its own, in one table.
// The console operations record the I/O codes in PendingIoError (a failed read or
// write records the platform's own error number instead). The runtime error numbers
// are the exit codes of failures that arrive while the error layer is not installed.
// They live here, in the lowest layer that uses any of them, so that the console and
// the error layer read the same table.
#include <cstdint>

namespace rovnice {

// I/O codes.
inline constexpr std::int32_t kCannotOpenInput = 104;      // standard input cannot be obtained
inline constexpr std::int32_t kCannotOpenOutput = 105;     // standard output is missing or unusable
inline constexpr std::int32_t kInvalidNumericInput = 106;  // ReadReal rejected a token

// Runtime error numbers.
inline constexpr std::int32_t kRuntimeErrorOutOfMemory = 203;
inline constexpr std::int32_t kRuntimeErrorInvalidPointer = 204;
// An exception that nothing reports; a Control-C fault shares the number.
inline constexpr std::int32_t kRuntimeErrorUnhandledException = 217;

}  // namespace rovnice
