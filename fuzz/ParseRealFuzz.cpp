// ParseReal on any text of up to 64 bytes. Checks the position range, that a
// rejected text yields a finite, unsigned value below 10^64 without a fault, that an
// accepted text faults with nothing but overflow, and, where the machine has an x87
// unit, that value bits, position and overflow equal those of the long double model.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ParseRealModel.h"
#include "X87Reference.h"
#include "console/ParseReal.h"
#include "platform/Real80.h"

namespace {

using rovnice::FaultSet;
using rovnice::Real80;

struct FaultRaised {
  FaultSet faults;
};

[[noreturn]] void ThrowFault(FaultSet faults, const void*) { throw FaultRaised{faults}; }

[[noreturn]] void Fail(std::string_view text, const char* what) {
  std::fprintf(stderr, "ParseReal(\"%.*s\"): %s\n", static_cast<int>(text.size()), text.data(), what);
  std::abort();
}

// 10^64 lies between 2^212 and 2^213: a value below it has an exponent of at most 212.
constexpr int kLargestRejectedExponent = Real80::kBias + 212;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rovnice::SetFaultHook(&ThrowFault);

  rovnice::ParsedReal got;
  FaultSet faults = 0;
  try {
    got = rovnice::ParseReal(text);
  } catch (const FaultRaised& raised) {
    faults = raised.faults;
  }
  rovnice::SetFaultHook(nullptr);

  const auto length = static_cast<std::int32_t>(size);
  if (faults != 0 && faults != rovnice::kFaultOverflow) Fail(text, "a fault other than overflow");
  if (faults == 0) {
    if (got.rejectedAt < 0 || got.rejectedAt > length + 1) Fail(text, "position out of range");
    if (got.rejectedAt != 0) {
      if (got.value.IsNegative()) Fail(text, "a rejected text's value carries a sign");
      if (got.value.BiasedExponent() > kLargestRejectedExponent) Fail(text, "a rejected text's value is 10^64 or more");
    }
  }

#if ROVNICE_HAVE_X87
  const rovnice::testing::ParseRealModelResult want = rovnice::testing::ParseRealModel(text);
  if ((faults != 0) != want.overflow) Fail(text, "overflow differs from the model");
  if (faults == 0) {
    if (got.rejectedAt != want.rejectedAt) Fail(text, "position differs from the model");
    if (!rovnice::SameBits(got.value, rovnice::testing::FromLongDouble(want.value))) Fail(text, "value differs from the model");
    if (got.rejectedAt != 0 && !(want.value < 1e64L)) Fail(text, "the model's rejected value is 10^64 or more");
  }
#endif
  return 0;
}
