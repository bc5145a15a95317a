// The checked operators: each runs one operation and hands its faults, with the
// address of the code that asked for it, to the installed fault hook.
#include <bit>

#include "platform/Real80.h"
#include "platform/internal/Real80Trace.h"

namespace rovnice {

namespace {

using platform::internal::Trace;

FaultHook gFaultHook = nullptr;

void Deliver(FaultSet faults, const void* codeAddress) {
  if (faults != 0 && gFaultHook != nullptr) gFaultHook(faults, codeAddress);
}

bool Holds(Ordering ordering, Real80 a, Real80 b, const char* name, const void* codeAddress) {
  FaultSet faults = 0;
  const Ordering found = Compare(a, b, faults);
  Trace(name, a, b, Real80FromUint64(static_cast<std::uint64_t>(found)), faults);
  Deliver(faults, codeAddress);
  return found == ordering;
}

}  // namespace

void SetFaultHook(FaultHook hook) { gFaultHook = hook; }

// Non-inline on purpose: __builtin_return_address(0) must name the caller's code.
#define ROVNICE_CHECKED [[gnu::noinline]]

ROVNICE_CHECKED Real80 operator+(Real80 a, Real80 b) {
  FaultSet faults = 0;
  const Real80 result = Add(a, b, faults);
  Trace("add", a, b, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

ROVNICE_CHECKED Real80 operator-(Real80 a, Real80 b) {
  FaultSet faults = 0;
  const Real80 result = Subtract(a, b, faults);
  Trace("subtract", a, b, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

ROVNICE_CHECKED Real80 operator*(Real80 a, Real80 b) {
  FaultSet faults = 0;
  const Real80 result = Multiply(a, b, faults);
  Trace("multiply", a, b, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

ROVNICE_CHECKED Real80 operator/(Real80 a, Real80 b) {
  FaultSet faults = 0;
  const Real80 result = Divide(a, b, faults);
  Trace("divide", a, b, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

// The comparison trace shows the ordering as 0 less, 1 equal, 2 greater, 3 unordered.
ROVNICE_CHECKED bool operator==(Real80 a, Real80 b) {
  return Holds(Ordering::Equal, a, b, "equal", __builtin_return_address(0));
}
ROVNICE_CHECKED bool operator<(Real80 a, Real80 b) {
  return Holds(Ordering::Less, a, b, "less", __builtin_return_address(0));
}
ROVNICE_CHECKED bool operator>(Real80 a, Real80 b) {
  return Holds(Ordering::Greater, a, b, "greater", __builtin_return_address(0));
}
ROVNICE_CHECKED bool operator<=(Real80 a, Real80 b) {
  FaultSet faults = 0;
  const Ordering found = Compare(a, b, faults);
  Trace("less-or-equal", a, b, Real80FromUint64(static_cast<std::uint64_t>(found)), faults);
  Deliver(faults, __builtin_return_address(0));
  return found == Ordering::Less || found == Ordering::Equal;
}
ROVNICE_CHECKED bool operator>=(Real80 a, Real80 b) {
  FaultSet faults = 0;
  const Ordering found = Compare(a, b, faults);
  Trace("greater-or-equal", a, b, Real80FromUint64(static_cast<std::uint64_t>(found)), faults);
  Deliver(faults, __builtin_return_address(0));
  return found == Ordering::Greater || found == Ordering::Equal;
}

ROVNICE_CHECKED Real80 RoundToInteger(Real80 x) {
  FaultSet faults = 0;
  const Real80 result = RoundToInteger(x, faults);
  Trace("round-to-integer", x, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

ROVNICE_CHECKED Real80 WidenToReal80(double d) {
  FaultSet faults = 0;
  const Real80 result = Real80FromDouble(d, faults);
  Trace("widen", Real80{std::bit_cast<std::uint64_t>(d), 0}, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

ROVNICE_CHECKED double NarrowToDouble(Real80 x) {
  FaultSet faults = 0;
  const double result = Real80ToDouble(x, faults);
  Trace("narrow", x, Real80{std::bit_cast<std::uint64_t>(result), 0}, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

#undef ROVNICE_CHECKED

}  // namespace rovnice
