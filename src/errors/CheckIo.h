#pragma once
// The end of every statement: a pending I/O code becomes an EInOutError, raised at
// the statement that checks it.

namespace rovnice {

// Returns at once when nothing is pending; otherwise raises and does not return.
void CheckIo();

}  // namespace rovnice
