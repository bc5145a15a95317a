#pragma once
// The I/O codes this program records in PendingIoError for failures of its own (a
// failed read or write records the platform's own error number instead). They live
// here, in the lowest layer that uses them; the error layer's failure table
// (errors/FailureTable.cpp) gives their messages.
#include <cstdint>

namespace rovnice {

inline constexpr std::int32_t kCannotOpenInput = 104;      // standard input cannot be obtained
inline constexpr std::int32_t kCannotOpenOutput = 105;     // standard output is missing or unusable
inline constexpr std::int32_t kInvalidNumericInput = 106;  // ReadReal rejected a token

}  // namespace rovnice
