/*
 * Carries out one operation at a time in long double and returns the result with the faults left
 * in the floating-point status flags. Arithmetic and rounding hand a lambda to one shared
 * template; comparison and the double conversions repeat its steps because their types differ. The
 * flags are shared state, so the order is fixed: clear, load the operands, compute, read the
 * flags.
 */
#include "X87Operations.h"

#if ROVNICE_HAVE_X87
#include <cfenv>

namespace rovnice::testing {

namespace {

// Volatile operands and results keep the compiler from folding or moving the
// operation out from between the flag reset and the flag read.
FaultSet ReadFaults() {
  // Underflow and inexact are not tested, so 1/3, which merely rounds, reports no fault.
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  FaultSet faults = 0;
  if ((raised & FE_INVALID) != 0) faults |= kFaultInvalidOperation;
  if ((raised & FE_DIVBYZERO) != 0) faults |= kFaultZeroDivide;
  if ((raised & FE_OVERFLOW) != 0) faults |= kFaultOverflow;
  return faults;
}

template <typename Operation>
X87Result Run(Real80 a, Real80 b, Operation operation) {
  // The flags are sticky: without this, a fault from an earlier call would be reported again here.
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile long double x = ToLongDouble(a);
  volatile long double y = ToLongDouble(b);
  volatile long double result = operation(x, y);
  const FaultSet faults = ReadFaults();
  return X87Result{FromLongDouble(result), faults};
}

}  // namespace

X87Result X87Add(Real80 a, Real80 b) {
  return Run(a, b, [](long double x, long double y) { return x + y; });
}
X87Result X87Subtract(Real80 a, Real80 b) {
  return Run(a, b, [](long double x, long double y) { return x - y; });
}
X87Result X87Multiply(Real80 a, Real80 b) {
  return Run(a, b, [](long double x, long double y) { return x * y; });
}
X87Result X87Divide(Real80 a, Real80 b) {
  return Run(a, b, [](long double x, long double y) { return x / y; });
}
X87Result X87RoundToInteger(Real80 x) {
  // The second operand only fills the template's two-operand shape. Rounding follows the current
  // mode: by default 2.5 gives 2.
  return Run(x, x, [](long double value, long double) { return __builtin_rintl(value); });
}

X87Ordering X87Compare(Real80 a, Real80 b) {
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile long double x = ToLongDouble(a);
  volatile long double y = ToLongDouble(b);
  const long double left = x;
  const long double right = y;
  // Stays Equal when none of the three tests holds, as for +0 and -0.
  Ordering ordering = Ordering::Equal;
  if (__builtin_isunordered(left, right)) {
    ordering = Ordering::Unordered;
  } else if (__builtin_isless(left, right)) {
    ordering = Ordering::Less;
  } else if (__builtin_isgreater(left, right)) {
    ordering = Ordering::Greater;
  }
  return X87Ordering{ordering, ReadFaults()};
}

X87Result X87FromDouble(double d) {
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double source = d;
  volatile long double result = static_cast<long double>(source);
  const FaultSet faults = ReadFaults();
  return X87Result{FromLongDouble(result), faults};
}

X87DoubleResult X87ToDouble(Real80 x) {
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile long double source = ToLongDouble(x);
  // The narrowing can fault: 2^1024 becomes infinity and raises overflow.
  volatile double result = static_cast<double>(source);
  const FaultSet faults = ReadFaults();
  return X87DoubleResult{result, faults};
}

}  // namespace rovnice::testing
#endif
