#pragma once
// ConsoleOutput: the text channel on standard output. Opens on the first write,
// collects bytes in a 128-byte buffer and passes them to the device after every
// statement on a character device, otherwise only when the buffer fills, on a drain
// and at exit. Never raises: failures are recorded in PendingIoError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Real80.h"

namespace rovnice {

void WriteText(std::u16string_view text);
void WriteFixed(Real80 value, std::int32_t width, std::int32_t decimals);
void WriteLineEnd();
void FlushOutput();        // end of a statement: writes only in console mode
void DrainOutput();        // writes the pending bytes whatever the mode
void CloseConsoleOutput(); // exit sequence: writes what is pending, leaves the handle open

// The byte-level writers the operations above share.
void PutBytes(const std::uint8_t* bytes, std::size_t count);
void PutBlanks(std::int32_t count);

// For the runtime-error text: writes the pending bytes if the channel is open,
// ignoring a failure and recording nothing.
void DrainOutputQuietly();

}  // namespace rovnice
