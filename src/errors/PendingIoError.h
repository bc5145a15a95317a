#pragma once
// The code of the last failed console operation, 0 when none. Console operations
// overwrite it; only MakeIoError clears it. Includes nothing of ours on purpose:
// the console layer records into it without knowing the rest of the error layer.
#include <cstdint>

namespace rovnice {

extern thread_local std::int32_t PendingIoError;

}  // namespace rovnice
