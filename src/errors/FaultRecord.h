#pragma once
// The record of a processor fault as the platform delivers it: the fault code, the
// code address and the parameters (for an access violation: 0 for a read, anything
// else for a write, then the data address). The codes are the platform's numbers.
#include <cstdint>

namespace rovnice {

struct FaultRecord {
  std::uint32_t code = 0;
  const void* codeAddress = nullptr;
  std::uint32_t parameterCount = 0;
  std::uintptr_t parameters[2] = {0, 0};
};

// The fault codes MakeFaultException knows. Our Real80 delivers three of them through
// the error layer's fault hook: invalid operation, division by zero and overflow (the
// program itself never divides by zero). The others name faults that only a defect
// could cause; no platform layer of ours catches processor faults, so they arrive from
// the tests only, and stay so that a record of any kind gets its class and message.
inline constexpr std::uint32_t kFaultAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kFaultArrayBoundsExceeded = 0xC000008C;
inline constexpr std::uint32_t kFaultFloatDenormalOperand = 0xC000008D;
inline constexpr std::uint32_t kFaultFloatDivideByZero = 0xC000008E;
inline constexpr std::uint32_t kFaultFloatInexactResult = 0xC000008F;
inline constexpr std::uint32_t kFaultFloatInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t kFaultFloatOverflow = 0xC0000091;
inline constexpr std::uint32_t kFaultFloatStackCheck = 0xC0000092;
inline constexpr std::uint32_t kFaultFloatUnderflow = 0xC0000093;
inline constexpr std::uint32_t kFaultIntegerDivideByZero = 0xC0000094;
inline constexpr std::uint32_t kFaultIntegerOverflow = 0xC0000095;
inline constexpr std::uint32_t kFaultPrivilegedInstruction = 0xC0000096;
inline constexpr std::uint32_t kFaultStackOverflow = 0xC00000FD;
inline constexpr std::uint32_t kFaultControlCExit = 0xC000013A;

// The code under which the program's own raised exceptions reach the last-chance filter.
inline constexpr std::uint32_t kFaultProgramException = 0xE0524F56;

}  // namespace rovnice
