#include "errors/ErrorLayer.h"

#include "errors/EndProcess.h"
#include "errors/FailureTable.h"
#include "errors/FaultMapping.h"
#include "errors/RuntimeError.h"
#include "platform/Real80.h"

namespace rovnice {
namespace {

bool gInstalled = false;
EOutOfMemory* gOutOfMemory = nullptr;
EInvalidPointer* gInvalidPointer = nullptr;

// A fault of our x87 unit, delivered at the operation; when an operation raises more
// than one, the failure table's order picks (invalid operation first).
void DeliverFault(FaultSet faults, const void* codeAddress) {
  FaultRecord fault;
  fault.code = FaultCodeOfReal80(faults);
  if (fault.code == 0) return;
  fault.codeAddress = codeAddress;
  // The unit keeps no state between operations, so it is already as at start-up.
  if (!gInstalled) RuntimeErrorExit(RuntimeErrorNumberOfFault(fault.code), codeAddress);
  Raise(MakeFaultException(fault), codeAddress);
}

}  // namespace

void StartErrorLayer() {
  AddFinalizationStep(&RemoveErrorLayer);
  InstallErrorLayer();
}

void InstallErrorLayer() {
  if (gInstalled) return;
  gOutOfMemory = new EOutOfMemory(u"Out of memory");
  gInvalidPointer = new EInvalidPointer(u"Invalid pointer operation");
  SetFaultHook(&DeliverFault);
  gInstalled = true;
}

void RemoveErrorLayer() {
  if (!gInstalled) return;
  gInstalled = false;
  // Release flag first, so the single instances go for good.
  gOutOfMemory->AllowRelease();
  gInvalidPointer->AllowRelease();
  ReleaseException(gOutOfMemory);
  ReleaseException(gInvalidPointer);
  gOutOfMemory = nullptr;
  gInvalidPointer = nullptr;
  // The hook and the new handler stay: with the layer off they end as runtime errors.
}

bool ErrorLayerInstalled() { return gInstalled; }
EOutOfMemory* SingleOutOfMemory() { return gOutOfMemory; }
EInvalidPointer* SingleInvalidPointer() { return gInvalidPointer; }

}  // namespace rovnice
