#pragma once
// The code of the last failed console operation, 0 when none. The console
// operations overwrite it and do not look at it before doing their work (only
// PutBlanks stops a long run of blanks once a write has failed); only MakeIoError
// (errors/IoMessages.h) clears it, when a statement ends.
#include <cstdint>

namespace rovnice {

// One program, one thread: a plain global.
extern std::int32_t PendingIoError;

}  // namespace rovnice
