#pragma once
// Memory that cannot be obtained, routed to the base layer's failure entry.

namespace rovnice {

// From now on memory that cannot be obtained goes to RaiseFailure: a runtime error
// before the error layer is installed, the single EOutOfMemory while it is.
void RouteMemoryFailures();

}  // namespace rovnice
