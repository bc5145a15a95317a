#include "errors/CheckIo.h"

#include <new>

#include "console/PendingIoError.h"
#include "errors/ErrorLayer.h"
#include "errors/FailureTable.h"
#include "errors/IoMessages.h"
#include "errors/RuntimeError.h"

namespace rovnice {

// Kept out of line so that its return address is the code right after the call.
__attribute__((noinline)) void CheckIo() {
  if (PendingIoError == 0) return;
  RaiseFailure(FailureKind::IoFailure, __builtin_return_address(0));
}

void RaiseFailure(FailureKind kind, const void* address) {
  if (!ErrorLayerInstalled()) {
    switch (kind) {
      case FailureKind::IoFailure: RuntimeErrorExit(RuntimeErrorNumber(PendingIoError), address);
      case FailureKind::OutOfMemory: RuntimeErrorExit(kRuntimeErrorOutOfMemory, address);
      case FailureKind::InvalidPointer: RuntimeErrorExit(kRuntimeErrorInvalidPointer, address);
    }
  }
  switch (kind) {
    case FailureKind::OutOfMemory: Raise(SingleOutOfMemory(), address);
    case FailureKind::InvalidPointer: Raise(SingleInvalidPointer(), address);
    case FailureKind::IoFailure: break;
  }
  Raise(MakeIoError(), address);
}

namespace {

// Raising the single instance allocates nothing.
void OnOutOfMemory() { RaiseFailure(FailureKind::OutOfMemory, __builtin_return_address(0)); }

}  // namespace

void RouteMemoryFailures() { std::set_new_handler(&OnOutOfMemory); }

EInOutError* MakeIoError() {
  // Cleared before anything is allocated: out of memory here loses the code.
  const std::int32_t code = PendingIoError;
  PendingIoError = 0;
  return new EInOutError(IoErrorMessage(code), code);
}

}  // namespace rovnice
