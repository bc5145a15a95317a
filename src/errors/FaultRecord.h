#pragma once
// The record of a processor fault as the platform delivers it: the fault code, the
// code address and the parameters (for an access violation: 0 for a read, anything
// else for a write, then the data address). The codes are the platform's numbers;
// the failure table (errors/FailureTable.h) names them.
#include <cstdint>

namespace rovnice {

struct FaultRecord {
  std::uint32_t code = 0;
  const void* codeAddress = nullptr;
  std::uint32_t parameterCount = 0;
  std::uintptr_t parameters[2] = {0, 0};
};

}  // namespace rovnice
