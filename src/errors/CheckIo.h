#pragma once
// The end of every statement: a pending I/O code becomes an EInOutError, raised at
// the statement that checks it. RaiseFailure is the one entry for failures of the
// base layer and of CheckIo.
#include <cstdint>

#include "errors/Exceptions.h"

namespace rovnice {

// No path of this program raises InvalidPointer: nothing checks the blocks it
// releases. It stays as the base layer's third failure kind, with the single
// EInvalidPointer the error layer makes and runtime error 204, so that such a check
// has its exception and number to raise; only the tests raise it now.
enum class FailureKind { IoFailure, OutOfMemory, InvalidPointer };

// Returns at once when nothing is pending; otherwise raises and does not return.
void CheckIo();

// Raises the kind's exception attributed to `address` while the error layer is
// installed; otherwise ends the process with the kind's runtime error.
[[noreturn]] void RaiseFailure(FailureKind kind, const void* address);

// A new EInOutError for the pending code, which it clears first.
EInOutError* MakeIoError();

// From now on memory that cannot be obtained goes to RaiseFailure: a runtime error
// before the error layer is installed, the single EOutOfMemory while it is.
void RouteMemoryFailures();

}  // namespace rovnice
