#pragma once
// Start-up, layer by layer. The base and error layers register their finalization
// steps; the main flow holds nothing to release and registers none.
namespace rovnice {

void StartUp(const char* programPath);

}  // namespace rovnice
