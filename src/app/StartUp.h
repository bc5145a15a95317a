#pragma once
namespace rovnice {

// Start-up, layer by layer. The base and error layers register their finalization
// steps; the main flow holds nothing to release and registers none.
void StartUp();

// The whole run as main hands it to the outermost handler: start-up, the dialogue
// and the exit sequence, which ends the process.
[[noreturn]] void RunProgram();

}  // namespace rovnice
