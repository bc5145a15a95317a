#include "errors/FaultMapping.h"

#include "console/FailureCodes.h"
#include "errors/NumberText.h"
#include "platform/Process.h"

namespace rovnice {
namespace {

// Addresses are shown with 8 digits at least; a wider address keeps all its digits.
std::u16string AddressText(std::uintptr_t address) { return HexText(address, 8); }

std::u16string AccessViolationOf(const FaultRecord& fault) {
  const auto codeAddress = reinterpret_cast<std::uintptr_t>(fault.codeAddress);
  const bool write = fault.parameterCount > 0 && fault.parameters[0] != 0;
  const std::uintptr_t dataAddress = fault.parameterCount > 1 ? fault.parameters[1] : 0;
  platform::ModuleInfo module;
  if (!platform::FindModule(fault.codeAddress, module)) module.fileName.clear();
  return AccessViolationMessage(codeAddress, module.fileName, write, dataAddress);
}

}  // namespace

std::u16string AccessViolationMessage(std::uintptr_t codeAddress, std::u16string_view moduleName, bool write,
                                      std::uintptr_t dataAddress) {
  std::u16string text = u"Access violation at address " + AddressText(codeAddress);
  if (!moduleName.empty()) {
    text += u" in module '";
    text += moduleName;
    text += u"'";
  }
  text += write ? u". Write of address " : u". Read of address ";
  text += AddressText(dataAddress);
  return text;
}

Exception* MakeFaultException(const FaultRecord& fault) {
  switch (fault.code) {
    case kFaultFloatInvalidOperation:
    case kFaultFloatStackCheck:
    case kFaultFloatInexactResult:
      return new EInvalidOp(u"Invalid floating point operation", fault);
    case kFaultFloatDivideByZero:
      return new EZeroDivide(u"Floating point division by zero", fault);
    case kFaultFloatOverflow:
      return new EOverflow(u"Floating point overflow", fault);
    case kFaultFloatUnderflow:
    case kFaultFloatDenormalOperand:
      return new EUnderflow(u"Floating point underflow", fault);
    case kFaultIntegerDivideByZero:
      return new EDivByZero(u"Division by zero", fault);
    case kFaultIntegerOverflow:
      return new EIntOverflow(u"Integer overflow", fault);
    case kFaultArrayBoundsExceeded:
      return new ERangeError(u"Range check error", fault);
    case kFaultAccessViolation:
      return new EAccessViolation(AccessViolationOf(fault), fault);
    case kFaultPrivilegedInstruction:
      return new EPrivilege(u"Privileged instruction", fault);
    case kFaultStackOverflow:
      return new EStackOverflow(u"Stack overflow", fault);
    case kFaultControlCExit:
      return new EControlC(u"Control-C hit", fault);
    default:
      return new EExternalException(u"External exception " + HexText(fault.code, 1), fault);
  }
}

std::int32_t RuntimeErrorNumberOfFault(std::uint32_t code) {
  switch (code) {
    case kFaultIntegerDivideByZero:
    case kFaultFloatDivideByZero: return 200;
    case kFaultArrayBoundsExceeded: return 201;
    case kFaultStackOverflow: return 202;
    case kFaultFloatOverflow: return 205;
    case kFaultFloatUnderflow:
    case kFaultFloatDenormalOperand: return 206;
    case kFaultFloatInvalidOperation:
    case kFaultFloatStackCheck:
    case kFaultFloatInexactResult: return 207;
    case kFaultIntegerOverflow: return 215;
    case kFaultAccessViolation: return 216;
    case kFaultControlCExit: return kRuntimeErrorUnhandledException;
    case kFaultPrivilegedInstruction: return 218;
    default: return 255;
  }
}

}  // namespace rovnice
