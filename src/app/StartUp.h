#pragma once
// Start-up, layer by layer; each layer registers its finalization step.
namespace rovnice {

void StartUp(const char* programPath);

}  // namespace rovnice
