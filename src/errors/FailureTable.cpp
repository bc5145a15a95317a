#include "errors/FailureTable.h"

#include <utility>

#include "console/FailureCodes.h"

namespace rovnice {
namespace {

template <typename Class>
Exception* Make(std::u16string message, const FaultRecord& fault) {
  return new Class(std::move(message), fault);
}

constexpr FaultKind kFaultKinds[] = {
    {kStatusFloatInvalidOperation, &Make<EInvalidOp>, MessageForm::Fixed, u"Invalid floating point operation", 207},
    {kStatusFloatStackCheck, &Make<EInvalidOp>, MessageForm::Fixed, u"Invalid floating point operation", 207},
    {kStatusFloatInexactResult, &Make<EInvalidOp>, MessageForm::Fixed, u"Invalid floating point operation", 207},
    {kStatusFloatDivideByZero, &Make<EZeroDivide>, MessageForm::Fixed, u"Floating point division by zero", 200},
    {kStatusFloatOverflow, &Make<EOverflow>, MessageForm::Fixed, u"Floating point overflow", 205},
    {kStatusFloatUnderflow, &Make<EUnderflow>, MessageForm::Fixed, u"Floating point underflow", 206},
    {kStatusFloatDenormalOperand, &Make<EUnderflow>, MessageForm::Fixed, u"Floating point underflow", 206},
    {kStatusIntegerDivideByZero, &Make<EDivByZero>, MessageForm::Fixed, u"Division by zero", 200},
    {kStatusIntegerOverflow, &Make<EIntOverflow>, MessageForm::Fixed, u"Integer overflow", 215},
    {kStatusArrayBoundsExceeded, &Make<ERangeError>, MessageForm::Fixed, u"Range check error", 201},
    {kStatusAccessViolation, &Make<EAccessViolation>, MessageForm::AccessViolation, u"", 216},
    {kStatusPrivilegedInstruction, &Make<EPrivilege>, MessageForm::Fixed, u"Privileged instruction", 218},
    {kStatusStackOverflow, &Make<EStackOverflow>, MessageForm::Fixed, u"Stack overflow", 202},
    {kStatusControlCExit, &Make<EControlC>, MessageForm::Fixed, u"Control-C hit", kRuntimeErrorUnhandledException},
};

constexpr FaultKind kOtherFault = {0, &Make<EExternalException>, MessageForm::WithCode, u"External exception ", 255};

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

const FaultKind& FaultKindOf(std::uint32_t code) {
  for (const FaultKind& kind : kFaultKinds) {
    if (kind.code == code) return kind;
  }
  return kOtherFault;
}

std::u16string_view IoCodeText(std::int32_t code) {
  for (const IoCodeRow& row : kIoCodeRows) {
    if (row.code == code) return row.text;
  }
  return {};
}

}  // namespace rovnice
