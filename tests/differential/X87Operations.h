#pragma once
// The reference results: the same operations done by this machine's x87 unit on
// long double, with the faults read from its status flags. All exceptions stay
// masked (the default), so the unit gives its masked responses like Real80 does.
#include "X87Reference.h"
#include "platform/Real80.h"

#if ROVNICE_HAVE_X87
namespace rovnice::testing {

struct X87Result {
  Real80 value;
  FaultSet faults;
};
struct X87DoubleResult {
  double value;
  FaultSet faults;
};
struct X87Ordering {
  Ordering value;
  FaultSet faults;
};

X87Result X87Add(Real80 a, Real80 b);
X87Result X87Subtract(Real80 a, Real80 b);
X87Result X87Multiply(Real80 a, Real80 b);
X87Result X87Divide(Real80 a, Real80 b);
X87Result X87RoundToInteger(Real80 x);
X87Ordering X87Compare(Real80 a, Real80 b);  // quiet, like FUCOM
X87Result X87FromDouble(double d);
X87DoubleResult X87ToDouble(Real80 x);

}  // namespace rovnice::testing
#endif
