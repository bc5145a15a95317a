#include "console/ConsoleInput.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/FailureCodes.h"
#include "console/ParseReal.h"
#include "console/PendingIoError.h"
#include "platform/Devices.h"

namespace rovnice {
namespace {

constexpr std::uint32_t kBufferSize = 128;
constexpr std::size_t kMaxTokenLength = 64;
constexpr int kEndOfInput = -1;        // differs from every byte value
constexpr std::uint8_t kEndByte = 26;  // Ctrl+Z: never taken, ends input for good
constexpr int kLineFeed = 10;

struct InputChannel {
  bool open = false;
  bool ended = false;  // a zero-byte read was seen: final end of input
  platform::Handle handle = platform::kInvalidHandle;
  std::uint32_t position = 0;  // next byte to take
  std::uint32_t fill = 0;      // bytes in the buffer
  std::uint8_t buffer[kBufferSize] = {};
};

InputChannel gInput;

constexpr bool IsBlank(int c) { return c <= 32; }  // byte 26 never arrives as a byte

int RefillAndTake();

// The fast path: the next byte of the buffer. A closed channel has an empty buffer,
// so opening, refilling and failures all live in the slow path.
inline int Take() {
  if (gInput.position < gInput.fill) {
    const std::uint8_t byte = gInput.buffer[gInput.position];
    if (byte == kEndByte) return kEndOfInput;
    ++gInput.position;
    return byte;
  }
  return RefillAndTake();
}

// Steps back over the byte taken last (never over the end-of-input mark).
inline void Unget() { --gInput.position; }

bool Open() {
  const platform::Handle handle = platform::Devices().standardHandle(platform::StandardStream::Input);
  if (!platform::IsUsable(handle)) return false;
  gInput = InputChannel{};
  gInput.open = true;
  gInput.handle = handle;
  return true;
}

// The slow path, reached from Take once every byte of the buffer is taken: opens the
// channel if need be and reads the next block.
int RefillAndTake() {
  if (!gInput.open && !Open()) {
    PendingIoError = kCannotOpenInput;  // tried again on the next request
    return kEndOfInput;
  }
  if (gInput.ended) return kEndOfInput;
  gInput.position = 0;
  gInput.fill = 0;
  const platform::ReadResult read = platform::Devices().read(gInput.handle, gInput.buffer, kBufferSize);
  if (read.error != 0) {
    PendingIoError = read.error;  // end of input for this request only
    return kEndOfInput;
  }
  if (read.count == 0) {
    gInput.ended = true;
    return kEndOfInput;
  }
  gInput.fill = read.count;
  return Take();
}

}  // namespace

Real80 ReadReal() {
  // Blanks and line ends; end of input before a token reads as +0.
  int c = Take();
  while (c != kEndOfInput && IsBlank(c)) c = Take();
  if (c == kEndOfInput) return Real80Zero(false);

  // The token: up to kMaxTokenLength token bytes; a blank that ends it stays in the input.
  char token[kMaxTokenLength];
  std::size_t length = 0;
  token[length++] = static_cast<char>(c);
  while (length < kMaxTokenLength) {
    c = Take();
    if (c == kEndOfInput) break;
    if (IsBlank(c)) {
      Unget();
      break;
    }
    token[length++] = static_cast<char>(c);
  }

  // Convert; a rejected token still yields its value.
  const ParsedReal parsed = ParseReal(std::string_view(token, length));
  if (parsed.rejectedAt != 0) PendingIoError = kInvalidNumericInput;
  return parsed.value;
}

void SkipLine() {
  for (int c = Take(); c != kEndOfInput && c != kLineFeed; c = Take()) {
  }
}

void CloseConsoleInput() { gInput = InputChannel{}; }

}  // namespace rovnice
