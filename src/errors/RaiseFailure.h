#pragma once
// The one entry for failures of the base layer and of CheckIo: an exception while
// the error layer is installed, a runtime error while it is not.

namespace rovnice {

// No path of this program raises InvalidPointer: nothing checks the blocks it
// releases. It stays as the base layer's third failure kind, with the single
// EInvalidPointer the error layer makes and runtime error 204, so that such a check
// has its exception and number to raise; only the tests raise it now.
enum class FailureKind { IoFailure, OutOfMemory, InvalidPointer };

// Raises the kind's exception attributed to `address` while the error layer is
// installed; otherwise ends the process with the kind's runtime error. The failure
// table gives both.
[[noreturn]] void RaiseFailure(FailureKind kind, const void* address);

}  // namespace rovnice
