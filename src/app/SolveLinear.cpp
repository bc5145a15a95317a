#include "app/SolveLinear.h"

#include "console/ConsoleOutput.h"
#include "errors/CheckIo.h"
#include "platform/Real80.h"

namespace rovnice {

void SolveLinear(double a, double b) {
  const Real80 zero{};  // both zeros compare equal to it
  const Real80 divisor = CheckedWidenToReal80(a);
  if (divisor == zero) {
    WriteText(CheckedWidenToReal80(b) == zero ? u"kazde x" : u"zadne x");
  } else {
    // The root stays a Real80 all the way to the text.
    const Real80 root = -CheckedWidenToReal80(b) / divisor;
    WriteFixed(root, 8, 3);
  }
  WriteLineEnd();
  CheckIo();
}

}  // namespace rovnice
