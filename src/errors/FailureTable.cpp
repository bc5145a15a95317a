/*
 * Answers lookups about failures from three constant tables: processor faults, base-layer failures
 * and I/O codes. Fault rows are found by scanning for a code or for Real80 fault bits, base
 * failures by indexing with their kind, and I/O texts by scanning for the code. The fault and
 * base-failure rows hold function pointers rather than exceptions, so an exception is made or
 * fetched only when a caller invokes the row's function.
 */
#include "errors/FailureTable.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "console/FailureCodes.h"
#include "console/PendingIoError.h"
#include "errors/ErrorLayer.h"
#include "errors/IoMessages.h"
#include "errors/RuntimeError.h"

namespace rovnice {
namespace {

template <typename Class>
Exception* Make(std::u16string message, const FaultRecord& fault) {
  return new Class(std::move(message), fault);
}

// Row order matters to FaultCodeOfReal80, which stops at the first row sharing a bit with the
// fault set. A row with 0 in the last field cannot match there, so the stack check and inexact
// rows share the class, text and number of invalid operation without being picked for it. The
// access violation row has no text because its message is built from the fault record.
constexpr FaultKind kFaultKinds[] = {
    {kStatusFloatInvalidOperation, &Make<EInvalidOp>, MessageForm::Fixed, u"Invalid floating point operation", 207,
     kFaultInvalidOperation},
    {kStatusFloatStackCheck, &Make<EInvalidOp>, MessageForm::Fixed, u"Invalid floating point operation", 207, 0},
    {kStatusFloatInexactResult, &Make<EInvalidOp>, MessageForm::Fixed, u"Invalid floating point operation", 207, 0},
    {kStatusFloatDivideByZero, &Make<EZeroDivide>, MessageForm::Fixed, u"Floating point division by zero", 200,
     kFaultZeroDivide},
    {kStatusFloatOverflow, &Make<EOverflow>, MessageForm::Fixed, u"Floating point overflow", 205, kFaultOverflow},
    {kStatusFloatUnderflow, &Make<EUnderflow>, MessageForm::Fixed, u"Floating point underflow", 206, 0},
    {kStatusFloatDenormalOperand, &Make<EUnderflow>, MessageForm::Fixed, u"Floating point underflow", 206, 0},
    {kStatusIntegerDivideByZero, &Make<EDivByZero>, MessageForm::Fixed, u"Division by zero", 200, 0},
    {kStatusIntegerOverflow, &Make<EIntOverflow>, MessageForm::Fixed, u"Integer overflow", 215, 0},
    {kStatusArrayBoundsExceeded, &Make<ERangeError>, MessageForm::Fixed, u"Range check error", 201, 0},
    {kStatusAccessViolation, &Make<EAccessViolation>, MessageForm::AccessViolation, u"", 216, 0},
    {kStatusPrivilegedInstruction, &Make<EPrivilege>, MessageForm::Fixed, u"Privileged instruction", 218, 0},
    {kStatusStackOverflow, &Make<EStackOverflow>, MessageForm::Fixed, u"Stack overflow", 202, 0},
    {kStatusControlCExit, &Make<EControlC>, MessageForm::Fixed, u"Control-C hit", kRuntimeErrorUnhandledException, 0},
};

// Stands outside kFaultKinds, so FaultKinds() does not list it. Its code 0 is only a filler: the
// message shows the code of the fault record.
constexpr FaultKind kOtherFault = {0, &Make<EExternalException>, MessageForm::WithCode, u"External exception ", 255, 0};

// Indexed by FailureKind. An I/O failure takes its number (the low 8 bits) and its
// message from the pending I/O code; the memory failures raise the error layer's
// single instances.
constexpr BaseFailure kBaseFailures[] = {
    {FailureKind::IoFailure, [] { return std::int32_t{RuntimeErrorNumber(PendingIoError)}; },
     []() -> Exception* { return MakeIoError(); }},
    {FailureKind::OutOfMemory, [] { return std::int32_t{203}; }, []() -> Exception* { return SingleOutOfMemory(); }},
    {FailureKind::InvalidPointer, [] { return std::int32_t{204}; },
     []() -> Exception* { return SingleInvalidPointer(); }},
};

// Evaluated at compile time: row i must hold the kind whose value is i, since BaseFailureOf
// indexes without searching.
constexpr bool InKindOrder() {
  for (std::size_t i = 0; i < std::size(kBaseFailures); ++i) {
    if (static_cast<std::size_t>(kBaseFailures[i].kind) != i) return false;
  }
  return true;
}
static_assert(InKindOrder(), "kBaseFailures is indexed by FailureKind");

struct IoCodeRow {
  std::int32_t code;
  std::u16string_view text;
};

// Searched in this order. The text for 3 keeps its placeholder: there is no file
// name to put in it, and the text is used without formatting.
constexpr IoCodeRow kIoCodeRows[] = {
    {2, u"File not found"},
    {3, u"Invalid file name - %s"},
    {4, u"Too many open files"},
    {5, u"File access denied"},
    {100, u"Read beyond end of file"},
    {101, u"Disk full"},
    {kInvalidNumericInput, u"Invalid numeric input"},
};

}  // namespace

std::span<const FaultKind> FaultKinds() { return kFaultKinds; }

const FaultKind& FaultKindOf(std::uint32_t code) {
  for (const FaultKind& kind : kFaultKinds) {
    if (kind.code == code) return kind;
  }
  return kOtherFault;
}

std::uint32_t FaultCodeOfReal80(FaultSet faults) {
  for (const FaultKind& kind : kFaultKinds) {
    // With faults 0x09, invalid operation and overflow together, the first row already matches on
    // 0x01, so 0xC0000090 is returned.
    if ((kind.real80Faults & faults) != 0) return kind.code;
  }
  return 0;
}

const BaseFailure& BaseFailureOf(FailureKind kind) { return kBaseFailures[static_cast<int>(kind)]; }

std::u16string_view IoCodeText(std::int32_t code) {
  for (const IoCodeRow& row : kIoCodeRows) {
    if (row.code == code) return row.text;
  }
  // Every row has a non-empty text, so an empty view can only mean an unlisted code;
  // IoErrorMessage relies on that.
  return {};
}

}  // namespace rovnice
