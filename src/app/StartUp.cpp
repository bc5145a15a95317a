#include "app/StartUp.h"

#include "errors/BaseLayer.h"
#include "errors/EndProcess.h"
#include "errors/ErrorLayer.h"
#include "platform/Process.h"

namespace rovnice {
namespace {

void FinalizeMainFlow() {}  // the main flow holds nothing to release

}  // namespace

void StartUp(const char* programPath) {
  platform::PrepareProcess(programPath);
  // The channels start closed and open on first use.
  StartBaseLayer();
  StartErrorLayer();
  AddFinalizationStep(&FinalizeMainFlow);
}

}  // namespace rovnice
