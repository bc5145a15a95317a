#include "errors/BaseLayer.h"

#include "console/ConsoleInput.h"
#include "console/ConsoleOutput.h"
#include "errors/MemoryFailures.h"
#include "errors/EndProcess.h"

namespace rovnice {
namespace {

void CloseTextChannels() {
  CloseConsoleInput();
  // Writes what is still pending; a failure is recorded and read by nobody.
  CloseConsoleOutput();
  // The error channel is never opened, so closing it does nothing.
}

}  // namespace

void StartBaseLayer() {
  RouteMemoryFailures();
  AddFinalizationStep(&CloseTextChannels);
}

}  // namespace rovnice
