/*
 * Defines the pending I/O code, one per thread, initially 0.
 */
#include "errors/PendingIoError.h"

namespace rovnice {

constinit thread_local std::int32_t PendingIoError = 0;

}  // namespace rovnice
