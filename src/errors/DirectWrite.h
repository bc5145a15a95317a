#pragma once
// The last words of a failing process, written past the console channels: the two
// reports that must reach a standard handle even when ConsoleOutput has failed.
#include <cstddef>
#include <cstdint>

#include "platform/Devices.h"

namespace rovnice {

// Writes `bytes` straight to the standard handle in one write, then CR LF in a
// second write. A handle that is not usable writes nothing; failed writes are
// ignored, as there is nobody left to tell.
void WriteLineDirectly(platform::StandardStream stream, const std::uint8_t* bytes, std::size_t count);

}  // namespace rovnice
