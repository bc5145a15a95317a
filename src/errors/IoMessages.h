#pragma once
// The message of an I/O code, and the exception of the pending one.
#include <cstdint>
#include <string>

#include "errors/Exceptions.h"

namespace rovnice {

// Its text in the failure table, else "I/O error " and the code in decimal.
std::u16string IoErrorMessage(std::int32_t code);

// A new EInOutError for the pending code, which it clears first.
EInOutError* MakeIoError();

}  // namespace rovnice
