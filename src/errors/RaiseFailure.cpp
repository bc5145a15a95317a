/*
 * Looks up the failure's row, then either exits or raises; RuntimeErrorExit does not return, so
 * Raise runs only with the layer installed.
 */
#include "errors/RaiseFailure.h"

#include "errors/ErrorLayer.h"
#include "errors/Exceptions.h"
#include "errors/FailureTable.h"
#include "errors/RuntimeError.h"

namespace rovnice {

void RaiseFailure(FailureKind kind, const void* address) {
  const BaseFailure& failure = BaseFailureOf(kind);
  if (!ErrorLayerInstalled()) RuntimeErrorExit(failure.runtimeErrorNumber(), address);
  Raise(failure.exception(), address);
}

}  // namespace rovnice
