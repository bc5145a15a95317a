#pragma once
// Processor faults to exceptions: the class and message of each fault code, and
// the runtime error number of a fault that arrives while no mapping is installed,
// as the failure table gives them.
#include <cstdint>
#include <string>
#include <string_view>

#include "errors/Exceptions.h"
#include "errors/FaultRecord.h"

namespace rovnice {

// A new exception of the fault's class, carrying the fault record.
Exception* MakeFaultException(const FaultRecord& fault);

std::int32_t RuntimeErrorNumberOfFault(std::uint32_t code);

// "Access violation at address %p[ in module '%s']. Read|Write of address %p";
// an empty module name gives the short form.
std::u16string AccessViolationMessage(std::uintptr_t codeAddress, std::u16string_view moduleName, bool write,
                                      std::uintptr_t dataAddress);

}  // namespace rovnice
