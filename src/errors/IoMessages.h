#pragma once
// The message of an I/O code: its text in the failure table, else "I/O error " and
// the code in decimal.
#include <cstdint>
#include <string>

namespace rovnice {

std::u16string IoErrorMessage(std::int32_t code);

}  // namespace rovnice
