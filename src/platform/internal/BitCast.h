#pragma once
// std::bit_cast, also where the library lacks it (the libc++ of emscripten 3.1):
// there the compiler's own builtin, which std::bit_cast is made of anyway.
#include <bit>

namespace rovnice::platform::internal {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace rovnice::platform::internal
