/*
 * Pairs the throwing of exception pointers with their deletion.
 */
#include "errors/Exceptions.h"

namespace rovnice {

void Raise(Exception* exception, const void* address) {
  exception->SetRaiseAddress(address);
  throw exception;
}

void ReleaseException(Exception* exception) {
  // Heap exceptions survive this until AllowRelease sets their flag.
  if (exception != nullptr && exception->ReleasedByHandler()) delete exception;
}

}  // namespace rovnice
