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

// The platform's status codes of the faults MakeFaultException knows (kStatus...,
// apart from the Real80 fault bits kFault... of platform/Real80.h). Our Real80
// delivers three of them through the error layer's fault hook: invalid operation,
// division by zero and overflow (the program itself never divides by zero). The
// others name faults that only a defect could cause; no platform layer of ours
// catches processor faults, so they arrive from the tests only, and stay so that a
// record of any kind gets its class and message.
inline constexpr std::uint32_t kStatusAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kStatusArrayBoundsExceeded = 0xC000008C;
inline constexpr std::uint32_t kStatusFloatDenormalOperand = 0xC000008D;
inline constexpr std::uint32_t kStatusFloatDivideByZero = 0xC000008E;
inline constexpr std::uint32_t kStatusFloatInexactResult = 0xC000008F;
inline constexpr std::uint32_t kStatusFloatInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t kStatusFloatOverflow = 0xC0000091;
inline constexpr std::uint32_t kStatusFloatStackCheck = 0xC0000092;
inline constexpr std::uint32_t kStatusFloatUnderflow = 0xC0000093;
inline constexpr std::uint32_t kStatusIntegerDivideByZero = 0xC0000094;
inline constexpr std::uint32_t kStatusIntegerOverflow = 0xC0000095;
inline constexpr std::uint32_t kStatusPrivilegedInstruction = 0xC0000096;
inline constexpr std::uint32_t kStatusStackOverflow = 0xC00000FD;
inline constexpr std::uint32_t kStatusControlCExit = 0xC000013A;

// The code under which the program's own raised exceptions reach the last-chance filter.
inline constexpr std::uint32_t kStatusProgramException = 0xE0524F56;

}  // namespace rovnice
