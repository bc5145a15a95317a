// rovnice: solves a*x + b = 0 for two numbers typed by the user.
#include "app/Dialogue.h"
#include "app/StartUp.h"
#include "errors/EndProcess.h"
#include "errors/OutermostHandler.h"

namespace {

const char* gProgramPath = nullptr;

void Run() {
  rovnice::StartUp(gProgramPath);
  rovnice::RunDialogue();
  rovnice::EndProcess(rovnice::ExitCode());
}

}  // namespace

int main(int argc, char** argv) {
  gProgramPath = argc > 0 ? argv[0] : nullptr;
  rovnice::RunUnderOutermostHandler(&Run);
}
