#pragma once
// Every failure the error layer names, in one table: for each fault code its
// exception class, message, runtime error number and the faults of our Real80 that
// it stands for; for each failure of the base layer its runtime error number and
// exception; for each I/O code with a text of its own that text. The I/O codes the
// console records are in console/FailureCodes.h, the layer below, which cannot look
// up here.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "errors/Exceptions.h"
#include "errors/FaultRecord.h"
#include "errors/RaiseFailure.h"
#include "platform/Real80.h"

namespace rovnice {

// The platform's status codes of the faults the table knows. Our Real80 delivers
// three of them through the error layer's fault hook: invalid operation, division by
// zero and overflow (the program itself never divides by zero). The others name
// faults that only a defect could cause; no platform layer of ours catches processor
// faults, so they arrive from the tests only, and stay so that a record of any kind
// gets its class and message.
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

// An exception that nothing reports; a Control-C fault shares the number.
inline constexpr std::int32_t kRuntimeErrorUnhandledException = 217;

// How the message of a fault is made from its row.
enum class MessageForm {
  Fixed,            // the row's text
  WithCode,         // the row's text, then the fault code in hexadecimal
  AccessViolation,  // the addresses and the module of the fault record
};

struct FaultKind {
  std::uint32_t code;
  Exception* (*make)(std::u16string message, const FaultRecord& fault);
  MessageForm form;
  std::u16string_view text;
  // The exit code of the fault while no fault mapping is installed.
  std::int32_t runtimeErrorNumber;
  // The faults of our Real80 delivered under this code; the first row that has one
  // of an operation's faults wins.
  FaultSet real80Faults;
};

// Every row, in the table's order, without the row of the faults it does not name.
std::span<const FaultKind> FaultKinds();

// The row of `code`, or the row of every fault the table does not name.
const FaultKind& FaultKindOf(std::uint32_t code);

// The code under which an operation's Real80 faults are delivered, 0 for none.
std::uint32_t FaultCodeOfReal80(FaultSet faults);

struct BaseFailure {
  FailureKind kind;
  // The exit code while the error layer is not installed.
  std::int32_t (*runtimeErrorNumber)();
  // The exception raised while it is.
  Exception* (*exception)();
};

const BaseFailure& BaseFailureOf(FailureKind kind);

// The text of the first I/O code row with `code`, or empty when there is none.
std::u16string_view IoCodeText(std::int32_t code);

}  // namespace rovnice
