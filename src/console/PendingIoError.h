#pragma once
// The code of the last failed console operation, 0 when none. The console
// operations overwrite it and never look at it; only MakeIoError (errors/CheckIo.h)
// reads and clears it, when a statement ends.
#include <cstdint>

namespace rovnice {

// One program, one thread: a plain global.
extern std::int32_t PendingIoError;

}  // namespace rovnice
