#pragma once
// The machine's own x87 unit as the reference for Real80, in tests only. Available
// where long double is the x87 double-extended format (x86-64 and i386 with GCC or
// Clang); elsewhere ROVNICE_HAVE_X87 is 0 and the tests that need it skip.
#include <cstdint>
#include <cstring>

#include "platform/Real80.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define ROVNICE_HAVE_X87 1
#else
#define ROVNICE_HAVE_X87 0
#endif

#if ROVNICE_HAVE_X87
namespace rovnice::testing {

inline long double ToLongDouble(Real80 x) {
  long double result = 0;
  std::memcpy(&result, &x.significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&result) + 8, &x.signExponent, 2);
  return result;
}

inline Real80 FromLongDouble(long double value) {
  Real80 result;
  std::memcpy(&result.significand, &value, 8);
  std::memcpy(&result.signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return result;
}

}  // namespace rovnice::testing
#endif
