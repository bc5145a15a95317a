/*
 * Gives the shared I/O code its storage; CheckIo tests it.
 */
#include "console/PendingIoError.h"

namespace rovnice {

std::int32_t PendingIoError = 0;

}  // namespace rovnice
