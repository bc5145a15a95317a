#pragma once
// The code of the last failed console operation, 0 when none. Console operations
// overwrite it; only MakeIoError clears it. Includes nothing of ours on purpose:
// the console layer records into it without knowing the rest of the error layer.
#include <cstdint>

namespace rovnice {

// constinit: the compiler knows there is no dynamic initialisation, so every access
// is a plain thread-local load, with no wrapper call.
extern constinit thread_local std::int32_t PendingIoError;

}  // namespace rovnice
