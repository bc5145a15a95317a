#pragma once
// With ROVNICE_TRACE defined, every checked Real80 operation prints its operands and
// result as hex on standard error, so a difference against the hardware shows the
// first step that diverges. Without it these are empty and vanish.
#include "platform/Real80.h"

#if defined(ROVNICE_TRACE)
#include <cinttypes>
#include <cstdio>
#endif

namespace rovnice::platform::internal {

#if defined(ROVNICE_TRACE)
inline void TraceValue(Real80 x) {
  std::fprintf(stderr, " %04x:%016" PRIx64, static_cast<unsigned>(x.signExponent), x.significand);
}
inline void Trace(const char* operation, Real80 a, Real80 b, Real80 result, FaultSet faults) {
  std::fprintf(stderr, "real80 %s", operation);
  TraceValue(a);
  TraceValue(b);
  std::fprintf(stderr, " ->");
  TraceValue(result);
  std::fprintf(stderr, " faults %02x\n", static_cast<unsigned>(faults));
}
inline void Trace(const char* operation, Real80 a, Real80 result, FaultSet faults) {
  std::fprintf(stderr, "real80 %s", operation);
  TraceValue(a);
  std::fprintf(stderr, " ->");
  TraceValue(result);
  std::fprintf(stderr, " faults %02x\n", static_cast<unsigned>(faults));
}
#else
inline void Trace(const char*, Real80, Real80, Real80, FaultSet) {}
inline void Trace(const char*, Real80, Real80, FaultSet) {}
#endif

}  // namespace rovnice::platform::internal
