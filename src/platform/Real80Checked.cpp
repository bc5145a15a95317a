// The checked operators: each runs one operation and hands its faults, with the
// address of the code that asked for it, to the installed fault hook.
#include "platform/Real80.h"
#include "platform/internal/BitCast.h"
#include "platform/internal/Real80Trace.h"

namespace rovnice {

namespace {

using platform::internal::Trace;

// Wraps the plain operations, which only gather faults in a FaultSet, for callers that write
// ordinary operators. Each entry point takes its own return address, runs the operation, traces
// operands, result and faults, and then calls the one shared hook if a fault was raised. The
// result is handed back whenever the hook returns, so the caller then goes on with the default
// NaN, infinity or other value.
FaultHook gFaultHook = nullptr;

void Deliver(FaultSet faults, const void* codeAddress) {
  // Without a hook the faults are dropped here, not kept for one installed later.
  if (faults != 0 && gFaultHook != nullptr) gFaultHook(faults, codeAddress);
}

template <Real80 (*Operation)(Real80, Real80, FaultSet&)>
inline Real80 Checked(const char* name, Real80 a, Real80 b, const void* codeAddress) {
  // The operations only OR bits in, so starting from 0 makes the set describe this one call.
  FaultSet faults = 0;
  const Real80 result = Operation(a, b, faults);
  // Traced before delivery, so a hook that does not return cannot skip the trace.
  Trace(name, a, b, result, faults);
  Deliver(faults, codeAddress);
  return result;
}

// The trace shows the ordering as 0 less, 1 equal, 2 greater, 3 unordered.
inline Ordering CheckedCompare(const char* name, Real80 a, Real80 b, const void* codeAddress) {
  FaultSet faults = 0;
  const Ordering found = Compare(a, b, faults);
  Trace(name, a, b, Real80FromUint64(static_cast<std::uint64_t>(found)), faults);
  Deliver(faults, codeAddress);
  return found;
}

}  // namespace

// Replaces the earlier hook; null turns delivery off.
void SetFaultHook(FaultHook hook) { gFaultHook = hook; }

// Non-inline on purpose: __builtin_return_address(0) must name the caller's code.
#define ROVNICE_CHECKED [[gnu::noinline]]

ROVNICE_CHECKED Real80 operator+(Real80 a, Real80 b) {
  // The address is taken here and passed down: inside the inline Checked it would depend on
  // whether that was inlined.
  return Checked<Add>("add", a, b, __builtin_return_address(0));
}
ROVNICE_CHECKED Real80 operator-(Real80 a, Real80 b) {
  return Checked<Subtract>("subtract", a, b, __builtin_return_address(0));
}
ROVNICE_CHECKED Real80 operator*(Real80 a, Real80 b) {
  return Checked<Multiply>("multiply", a, b, __builtin_return_address(0));
}
ROVNICE_CHECKED Real80 operator/(Real80 a, Real80 b) {
  return Checked<Divide>("divide", a, b, __builtin_return_address(0));
}

ROVNICE_CHECKED bool operator==(Real80 a, Real80 b) {
  // Unordered is not Equal, so a NaN compares unequal even to itself.
  return CheckedCompare("equal", a, b, __builtin_return_address(0)) == Ordering::Equal;
}
ROVNICE_CHECKED bool operator<(Real80 a, Real80 b) {
  return CheckedCompare("less", a, b, __builtin_return_address(0)) == Ordering::Less;
}
ROVNICE_CHECKED bool operator>(Real80 a, Real80 b) {
  return CheckedCompare("greater", a, b, __builtin_return_address(0)) == Ordering::Greater;
}
ROVNICE_CHECKED bool operator<=(Real80 a, Real80 b) {
  // Both accepted answers are named, since "not Greater" would let Unordered through as true.
  const Ordering found = CheckedCompare("less-or-equal", a, b, __builtin_return_address(0));
  return found == Ordering::Less || found == Ordering::Equal;
}
ROVNICE_CHECKED bool operator>=(Real80 a, Real80 b) {
  const Ordering found = CheckedCompare("greater-or-equal", a, b, __builtin_return_address(0));
  return found == Ordering::Greater || found == Ordering::Equal;
}

ROVNICE_CHECKED Real80 CheckedRoundToInteger(Real80 x) {
  FaultSet faults = 0;
  const Real80 result = RoundToInteger(x, faults);
  Trace("round-to-integer", x, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

ROVNICE_CHECKED Real80 CheckedWidenToReal80(double d) {
  FaultSet faults = 0;
  const Real80 result = WidenToReal80(d, faults);
  // The double's raw 64 bits travel in the significand field; this is a bit pattern, not a Real80
  // number.
  Trace("widen", Real80{platform::internal::bit_cast<std::uint64_t>(d), 0}, result, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

ROVNICE_CHECKED double CheckedNarrowToDouble(Real80 x) {
  FaultSet faults = 0;
  const double result = NarrowToDouble(x, faults);
  Trace("narrow", x, Real80{platform::internal::bit_cast<std::uint64_t>(result), 0}, faults);
  Deliver(faults, __builtin_return_address(0));
  return result;
}

#undef ROVNICE_CHECKED

}  // namespace rovnice
