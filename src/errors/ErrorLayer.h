#pragma once
// The error layer: while installed, failures of the base layer and processor faults
// become exceptions and an unhandled one is reported; while not, they end the
// process as runtime errors.
#include "errors/Exceptions.h"

namespace rovnice {

// Start-up: installs the layer and registers its removal as a finalization step.
void StartErrorLayer();

void InstallErrorLayer();
void RemoveErrorLayer();
bool ErrorLayerInstalled();

// The two single heap exceptions; they exist while the layer is installed.
EOutOfMemory* SingleOutOfMemory();
EInvalidPointer* SingleInvalidPointer();

}  // namespace rovnice
