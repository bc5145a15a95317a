#pragma once
namespace rovnice {

// Start-up, layer by layer. The base and error layers register their finalization
// steps; the main flow holds nothing to release and registers none.
void StartUp();

// The run as main hands it to the outermost handler: start-up and the dialogue. The
// handler then runs the exit sequence, which ends the process.
void StartUpAndRunDialogue();

}  // namespace rovnice
