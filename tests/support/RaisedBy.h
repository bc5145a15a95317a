#pragma once
// Runs a call and hands back the exception of ours it raised, or null when it raised
// none. The result releases the exception the way a handler does (ReleaseException),
// so the single instances of the error layer stay alive. Anything else that is
// thrown, a test's process exit included, goes on to the caller.
#include <memory>

#include "errors/Exceptions.h"

namespace rovnice::testing {

struct ReleaseRaised {
  void operator()(Exception* raised) const { ReleaseException(raised); }
};
using Raised = std::unique_ptr<Exception, ReleaseRaised>;

template <class Call>
Raised RaisedBy(Call call) {
  try {
    call();
  } catch (Exception* raised) {
    return Raised(raised);
  }
  return nullptr;
}

}  // namespace rovnice::testing
