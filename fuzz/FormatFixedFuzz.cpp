// FormatFixed on any 80-bit pattern, width 0 to 300 and decimals 0 to 300. Checks
// that it raises no fault, never writes past 255 characters (the buffer is exactly
// that long, so the address sanitizer sees a step beyond), uses only the characters
// of its texts, that WriteFixed writes that text right-aligned in the field, and,
// for every value the x87 unit itself accepts, that the text is the long double
// model's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "FormatFixedModel.h"
#include "FakeDevice.h"
#include "X87Reference.h"
#include "console/ConsoleOutput.h"
#include "console/FormatFixed.h"
#include "platform/Real80.h"

namespace {

using rovnice::Real80;

// Input layout, little-endian: significand (8 bytes), sign and exponent (2), width
// (2), decimals (2). Shorter inputs read as if filled with zeros.
constexpr std::size_t kInputSize = 14;

std::uint64_t LittleEndian(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

[[noreturn]] void Fail(Real80 value, std::int32_t width, std::int32_t decimals, std::string_view text, const char* what) {
  std::fprintf(stderr, "FormatFixed(%04X:%016llX, %d, %d) = [%.*s]: %s\n", value.signExponent,
               static_cast<unsigned long long>(value.significand), width, decimals, static_cast<int>(text.size()),
               text.data(), what);
  std::abort();
}

[[noreturn]] void FaultRaised(rovnice::FaultSet, const void*) {
  std::fprintf(stderr, "FormatFixed raised a fault\n");
  std::abort();
}

bool AllowedCharacter(char c) {
  return (c >= '0' && c <= '9') || (c != '\0' && std::strchr(" -.E+NanIf", c) != nullptr);
}

[[maybe_unused]] bool X87Accepts(Real80 value) {
  switch (rovnice::Classify(value)) {
    case rovnice::Real80Class::Zero:
    case rovnice::Real80Class::Denormal:
    case rovnice::Real80Class::Normal:
    case rovnice::Real80Class::Infinity:
    case rovnice::Real80Class::QuietNaN:
    case rovnice::Real80Class::SignalingNaN:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kInputSize) return -1;
  std::uint8_t input[kInputSize] = {};
  if (size > 0) std::memcpy(input, data, size);
  const Real80 value{LittleEndian(input, 8), static_cast<std::uint16_t>(LittleEndian(input + 8, 2))};
  const auto width = static_cast<std::int32_t>(LittleEndian(input + 10, 2) % 301);
  const auto decimals = static_cast<std::int32_t>(LittleEndian(input + 12, 2) % 301);

  rovnice::SetFaultHook(&FaultRaised);
  const auto out = std::make_unique<char[]>(rovnice::kMaxFixedText);
  const std::size_t length = rovnice::FormatFixed(value, width, decimals, out.get());
  rovnice::SetFaultHook(nullptr);

  if (length > rovnice::kMaxFixedText) Fail(value, width, decimals, {}, "longer than 255 characters");
  const std::string_view text(out.get(), length);
  for (const char c : text) {
    if (!AllowedCharacter(c)) Fail(value, width, decimals, text, "a character outside its texts");
  }
  {
    rovnice::testing::FakeDevice device;
    rovnice::WriteFixed(value, width, decimals);
    rovnice::DrainOutput();
    const std::size_t blanks = static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
    if (device.Written() != std::string(blanks, ' ') + std::string(text)) {
      Fail(value, width, decimals, text, "WriteFixed writes another field");
    }
  }

#if ROVNICE_HAVE_X87
  if (X87Accepts(value)) {
    const std::string want = rovnice::testing::FormatFixedModel(rovnice::testing::ToLongDouble(value), width, decimals);
    if (text != want) Fail(value, width, decimals, text, ("differs from the model [" + want + "]").c_str());
  }
#endif
  return 0;
}
