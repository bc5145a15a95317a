// rovnice: solves a*x + b = 0 for two numbers typed by the user.
#include "app/StartUp.h"
#include "errors/OutermostHandler.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
  // Before anything else; it cannot fail, so it needs no handler around it.
  rovnice::platform::PrepareProcess(argc > 0 ? argv[0] : nullptr);
  rovnice::RunUnderOutermostHandler(&rovnice::StartUpAndRunDialogue);
}
