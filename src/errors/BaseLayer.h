#pragma once
// The base layer's part of start-up and exit: the text channels start closed and
// are closed at exit in the order input, output, error.
namespace rovnice {

// Start-up: routes memory failures and registers the closing of the channels as a
// finalization step.
void StartBaseLayer();

}  // namespace rovnice
