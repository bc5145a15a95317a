#include "errors/MemoryFailures.h"

#include <new>

#include "errors/RaiseFailure.h"

namespace rovnice {
namespace {

// Raising the single instance allocates nothing.
void OnOutOfMemory() { RaiseFailure(FailureKind::OutOfMemory, __builtin_return_address(0)); }

}  // namespace

void RouteMemoryFailures() { std::set_new_handler(&OnOutOfMemory); }

}  // namespace rovnice
