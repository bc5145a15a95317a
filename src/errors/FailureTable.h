#pragma once
// Every failure the error layer names, in one table: for each fault code its
// exception class, message and runtime error number; for each I/O code with a text
// of its own that text; and the runtime error numbers of the failures that are no
// processor fault. The I/O codes the console records are in console/FailureCodes.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "errors/Exceptions.h"
#include "errors/FaultRecord.h"

namespace rovnice {

// Runtime error numbers of the failures that are no processor fault.
inline constexpr std::int32_t kRuntimeErrorOutOfMemory = 203;
inline constexpr std::int32_t kRuntimeErrorInvalidPointer = 204;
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
};

// The row of `code`, or the row of every fault the table does not name.
const FaultKind& FaultKindOf(std::uint32_t code);

// The text of the first I/O code row with `code`, or empty when there is none.
std::u16string_view IoCodeText(std::int32_t code);

}  // namespace rovnice
