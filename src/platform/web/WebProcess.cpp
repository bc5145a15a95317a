// Process services of the WebAssembly program, in the page and under Node.js alike.
// There is no program file and no module holding code at an address (see
// ReturnAddress.cpp): the report names the program by its build name.
#include <unistd.h>

#include "platform/Process.h"

namespace rovnice::platform {

// Nothing to prepare: there are no signals, and a vanished reader is an error number.
void PrepareProcess(const char*) {}

std::u16string ProgramFileName() { return u"rovnice"; }

bool FindModule(const void*, ModuleInfo&) { return false; }

bool LastChanceFilterGoesOn(std::uint32_t, const void*) { return true; }

void ExitWithCode(std::int32_t code) { _exit(code); }

}  // namespace rovnice::platform
