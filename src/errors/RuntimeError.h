#pragma once
// The runtime error: the fallback while the error layer is not installed. One line
// "Runtime error NNN at XXXXXXXX" on standard output, the number as exit code.
#include <cstddef>
#include <cstdint>

namespace rovnice {

inline constexpr std::size_t kRuntimeErrorTextLength = 29;

// Runtime error numbers are one byte: an I/O code gives its low 8 bits.
constexpr std::uint8_t RuntimeErrorNumber(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Records the address as pending and runs the exit sequence with `number`.
[[noreturn]] void RuntimeErrorExit(std::int32_t number, const void* address);

// Fills `text` from the template "Runtime error     at 00000000".
void FormatRuntimeErrorText(std::int32_t number, std::uint32_t address, char (&text)[kRuntimeErrorTextLength]);

// The 8-digit form of a code address: the address itself when it fits, else its
// offset within the program's module.
std::uint32_t ShownCodeAddress(const void* address);

// Step of the exit sequence: writes the text of a pending runtime error, if any,
// and clears it.
void WritePendingRuntimeError(std::int32_t exitCode);

}  // namespace rovnice
