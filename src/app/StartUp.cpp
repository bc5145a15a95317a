#include "app/StartUp.h"

#include "errors/BaseLayer.h"
#include "errors/ErrorLayer.h"
#include "platform/Process.h"

namespace rovnice {

void StartUp(const char* programPath) {
  platform::PrepareProcess(programPath);
  // The channels start closed and open on first use.
  StartBaseLayer();
  StartErrorLayer();
}

}  // namespace rovnice
