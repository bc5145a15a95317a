#include "errors/CheckIo.h"

#include "console/PendingIoError.h"
#include "errors/RaiseFailure.h"

namespace rovnice {

// Kept out of line so that its return address is the code right after the call.
__attribute__((noinline)) void CheckIo() {
  if (PendingIoError == 0) return;
  RaiseFailure(FailureKind::IoFailure, __builtin_return_address(0));
}

}  // namespace rovnice
