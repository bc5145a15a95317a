#include "errors/OutermostHandler.h"

#include <string_view>

#include "errors/EndProcess.h"
#include "errors/ErrorLayer.h"
#include "errors/Exceptions.h"
#include "errors/FailureReport.h"
#include "errors/FailureTable.h"
#include "errors/RuntimeError.h"
#include "platform/Process.h"

namespace rovnice {
namespace {

// Something raised that is not one of our exceptions: it has neither a message
// nor a known address.
constexpr std::u16string_view kForeignClassName = u"Exception";

[[noreturn]] void HandleUnhandled(const Exception* failure) {
  const void* address = failure != nullptr ? failure->RaiseAddress() : nullptr;
  if (!platform::LastChanceFilterGoesOn(kStatusProgramException, address)) {
    platform::ExitWithCode(static_cast<std::int32_t>(kStatusProgramException));
  }
  if (ErrorLayerInstalled()) {
    if (failure != nullptr) {
      ReportUnhandledFailure(failure->ClassName(), failure->Message(), address);
    } else {
      ReportUnhandledFailure(kForeignClassName, u"", address);
    }
  }
  RuntimeErrorExit(kRuntimeErrorUnhandledException, address);
}

}  // namespace

void RunUnderOutermostHandler(void (*body)()) {
  Exception* failure = nullptr;
  try {
    body();
    EndProcess(ExitCode());
  } catch (Exception* raised) {
    failure = raised;
  } catch (...) {
    if (ProcessExitStarted()) throw;
  }
  // Handling a failure can raise again (a drain that fails, a finalization step):
  // the new failure replaces the old one and is handled in turn.
  for (;;) {
    try {
      HandleUnhandled(failure);
    } catch (Exception* raised) {
      ReleaseException(failure);
      failure = raised;
    } catch (...) {
      // A test's exit comes back as a throw: the handled failure goes with it.
      ReleaseException(failure);
      if (ProcessExitStarted()) throw;
      failure = nullptr;
    }
  }
}

}  // namespace rovnice
