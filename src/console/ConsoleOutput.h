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
void WriteLineEnd();  // CR LF, then FlushOutput

// The four ways pending bytes leave the buffer. They differ in when they write and
// in what a failed write leaves behind; on a channel that is not open none of them
// writes or records anything.
//   FlushOutput                 the end of a statement: writes in console mode only;
//                               a failure is recorded
//   DrainOutput                 writes whatever the mode; a failure is recorded
//   DrainOutputIgnoringFailure  writes whatever the mode; a failure is dropped, for
//                               the runtime-error text, which nothing checks after
//   CloseConsoleOutput          the exit sequence: writes whatever the mode, records
//                               a failure, then returns the channel to its start-up
//                               state (closed); the handle itself stays open
void FlushOutput();
void DrainOutput();
void DrainOutputIgnoringFailure();
void CloseConsoleOutput();

// The byte-level writers the operations above share.
void PutBytes(const std::uint8_t* bytes, std::size_t count);
void PutBlanks(std::int32_t count);

}  // namespace rovnice
