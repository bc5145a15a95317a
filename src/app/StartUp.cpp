#include "app/StartUp.h"

#include "app/Dialogue.h"
#include "errors/BaseLayer.h"
#include "errors/ErrorLayer.h"

namespace rovnice {

void StartUp() {
  // The channels start closed and open on first use.
  StartBaseLayer();
  StartErrorLayer();
}

void StartUpAndRunDialogue() {
  StartUp();
  RunDialogue();
}

}  // namespace rovnice
