// The standard handles in the web page: all three are the page's console, a
// character device, so the prompt is on the screen before the program reads.
// Reading waits for the user's line without blocking the page: the program is
// suspended (Asyncify) until the console hands the line over.
#include <emscripten.h>

#include "platform/Devices.h"

namespace rovnice::platform {
namespace {

// The page's side, in web/main.js: Module.readConsole resolves to the
// bytes of a typed line (at most `capacity`), none at the end of input;
// Module.writeConsole takes a stream number (1 output, 2 error) and bytes.
// More bytes than asked would land past the buffer: the run stops instead.
EM_ASYNC_JS(int, ReadFromPage, (std::uint8_t* buffer, int capacity), {
  const bytes = await Module.readConsole(capacity);
  if (bytes.length > capacity) abort("the page handed over " + bytes.length + " bytes for a read of " + capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(void, WriteToPage, (int stream, const std::uint8_t* bytes, int count), {
  Module.writeConsole(stream, HEAPU8.slice(bytes, bytes + count));
});

Handle StandardHandle(StandardStream stream) {
  if (stream == StandardStream::Output) return 2;
  if (stream == StandardStream::Error) return 3;
  return 1;
}

DeviceKind Kind(Handle handle) { return IsUsable(handle) ? DeviceKind::Character : DeviceKind::Unknown; }

ReadResult Read(Handle, std::uint8_t* buffer, std::uint32_t capacity) {
  const int count = ReadFromPage(buffer, static_cast<int>(capacity));
  return ReadResult{static_cast<std::uint32_t>(count), 0};
}

// The page's console takes every byte; nothing can fail here.
std::int32_t Write(Handle handle, const std::uint8_t* bytes, std::uint32_t count) {
  WriteToPage(static_cast<int>(handle - 1), bytes, static_cast<int>(count));
  return 0;
}

void Close(Handle) {}

constexpr DeviceServices kNativeDevices{&StandardHandle, &Kind, &Read, &Write, &Close};

}  // namespace

const DeviceServices& NativeDevices() { return kNativeDevices; }

}  // namespace rovnice::platform
