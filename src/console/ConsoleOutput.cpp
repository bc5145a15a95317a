#include "console/ConsoleOutput.h"

#include <algorithm>
#include <cstring>

#include "console/FailureCodes.h"
#include "console/FormatFixed.h"
#include "console/PendingIoError.h"
#include "platform/Devices.h"
#include "platform/TextEncoding.h"

namespace rovnice {
namespace {

constexpr std::uint32_t kBufferSize = 128;
constexpr std::int32_t kBlankPiece = 64;

// The one output channel of the process. Between operations 0..127 bytes are
// pending: a buffer that becomes full goes to the device at once.
struct OutputChannel {
  bool open = false;
  bool consoleMode = false;  // character device: every statement reaches the device
  platform::Handle handle = platform::kInvalidHandle;
  std::uint32_t pending = 0;
  std::uint8_t buffer[kBufferSize] = {};
};

OutputChannel gOutput;

bool OpenConsoleOutput() {
  gOutput.pending = 0;
  const platform::DeviceServices& devices = platform::Devices();
  const platform::Handle handle = devices.standardHandle(platform::StandardStream::Output);
  // A null handle means the process has none; there is nothing to close then.
  if (!platform::IsUsable(handle)) {
    PendingIoError = kCannotOpenOutput;
    return false;
  }
  const platform::DeviceKind kind = devices.deviceKind(handle);
  if (kind == platform::DeviceKind::Unknown) {
    devices.close(handle);
    PendingIoError = kCannotOpenOutput;
    return false;
  }
  gOutput.handle = handle;
  gOutput.consoleMode = kind == platform::DeviceKind::Character;
  gOutput.open = true;
  return true;
}

// One device write for everything pending. The bytes are gone afterwards whether
// the write worked or not; returns the platform error number, 0 on success.
std::int32_t WritePendingBytes() {
  if (gOutput.pending == 0) return 0;
  const std::int32_t error = platform::Devices().write(gOutput.handle, gOutput.buffer, gOutput.pending);
  gOutput.pending = 0;
  return error;
}

bool WritePendingRecording() {
  const std::int32_t error = WritePendingBytes();
  if (error != 0) PendingIoError = error;
  return error == 0;
}

// PutBytes proper; false when the channel could not be opened or a device write
// failed, in which case the rest of the bytes were dropped.
bool AppendBytes(const std::uint8_t* bytes, std::size_t count) {
  if (!gOutput.open && !OpenConsoleOutput()) return false;
  for (;;) {
    const std::uint32_t free = kBufferSize - gOutput.pending;
    if (count < free) {
      if (count != 0) std::memcpy(gOutput.buffer + gOutput.pending, bytes, count);
      gOutput.pending += static_cast<std::uint32_t>(count);
      return true;
    }
    std::memcpy(gOutput.buffer + gOutput.pending, bytes, free);
    gOutput.pending = kBufferSize;
    if (!WritePendingRecording()) return false;
    bytes += free;
    count -= free;
  }
}

}  // namespace

void PutBytes(const std::uint8_t* bytes, std::size_t count) { AppendBytes(bytes, count); }

void PutBlanks(std::int32_t count) {
  static constexpr std::uint8_t kBlanks[kBlankPiece] = {
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  while (count > 0) {
    const std::int32_t piece = std::min(count, kBlankPiece);
    PutBytes(kBlanks, static_cast<std::size_t>(piece));
    count -= piece;
    if (piece == kBlankPiece && PendingIoError != 0) return;
  }
}

void WriteText(std::u16string_view text) {
  // Converted in slices on the stack. A slice never ends between the two halves of
  // a surrogate pair, so the bytes are those of converting the text in one go, and a
  // failed write drops the rest of the text just as one PutBytes call would.
  constexpr std::size_t kSliceUnits = 128;
  constexpr std::size_t kBytesPerUnit = 4;
  std::uint8_t bytes[kSliceUnits * kBytesPerUnit];
  do {
    std::size_t units = std::min(text.size(), kSliceUnits);
    if (units < text.size() && units > 1 && platform::IsHighSurrogate(text[units - 1])) --units;
    const std::size_t count = platform::EncodeAnsi(text.substr(0, units), bytes, sizeof bytes);
    if (!AppendBytes(bytes, count)) return;
    text.remove_prefix(units);
  } while (!text.empty());
}

void WriteFixed(Real80 value, std::int32_t width, std::int32_t decimals) {
  // Right-aligned in a field of `width`: the text goes out in one PutBytes together
  // with as many of its blanks as fit in kMaxFixedText characters; the blanks of a
  // wider field that do not fit go first, through PutBlanks.
  char field[kMaxFixedText];
  const std::size_t length = FormatFixed(value, width, decimals, field);
  const std::size_t fieldWidth = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t blanks = fieldWidth > length ? fieldWidth - length : 0;
  const std::size_t blanksWithText = std::min(blanks, kMaxFixedText - length);
  PutBlanks(static_cast<std::int32_t>(blanks - blanksWithText));
  std::memmove(field + blanksWithText, field, length);
  std::memset(field, ' ', blanksWithText);
  PutBytes(reinterpret_cast<const std::uint8_t*>(field), blanksWithText + length);
}

void WriteLineEnd() {
  static constexpr std::uint8_t kLineEnd[2] = {0x0D, 0x0A};
  PutBytes(kLineEnd, sizeof kLineEnd);
  FlushOutput();
}

void FlushOutput() {
  if (gOutput.open && gOutput.consoleMode) WritePendingRecording();
}

void DrainOutput() {
  if (gOutput.open) WritePendingRecording();
}

void DrainOutputIgnoringFailure() {
  if (gOutput.open) WritePendingBytes();
}

void CloseConsoleOutput() {
  if (gOutput.open) WritePendingRecording();
  gOutput = OutputChannel{};
}

}  // namespace rovnice
