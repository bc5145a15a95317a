/*
 * Turns a fault record into an exception: the failure table supplies the row for the code, the
 * row's form decides how the message is put together, and the row's function builds the exception
 * from message and record.
 */
#include "errors/FaultMapping.h"

#include "errors/FailureTable.h"
#include "errors/NumberText.h"
#include "platform/Process.h"

namespace rovnice {
namespace {

// Addresses are shown with 8 digits at least; a wider address keeps all its digits.
std::u16string AddressText(std::uintptr_t address) { return HexText(address, 8); }

std::u16string AccessViolationOf(const FaultRecord& fault) {
  const auto codeAddress = reinterpret_cast<std::uintptr_t>(fault.codeAddress);
  // Only the first parameterCount parameters are used, so a record without them is shown as a read
  // of address 00000000.
  const bool write = fault.parameterCount > 0 && fault.parameters[0] != 0;
  const std::uintptr_t dataAddress = fault.parameterCount > 1 ? fault.parameters[1] : 0;
  platform::ModuleInfo module;
  // An empty name makes AccessViolationMessage leave out the module part.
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
  const FaultKind& kind = FaultKindOf(fault.code);
  switch (kind.form) {
    case MessageForm::Fixed: return kind.make(std::u16string(kind.text), fault);
    // The code comes from the record, since the fallback row's own is 0: 0xC000001D gives
    // "External exception C000001D".
    case MessageForm::WithCode: return kind.make(std::u16string(kind.text) + HexText(fault.code, 1), fault);
    case MessageForm::AccessViolation: return kind.make(AccessViolationOf(fault), fault);
  }
  return nullptr;
}

std::int32_t RuntimeErrorNumberOfFault(std::uint32_t code) { return FaultKindOf(code).runtimeErrorNumber; }

}  // namespace rovnice
