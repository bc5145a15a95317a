#pragma once
// The standard handles and the byte devices behind them, as the console channels
// see them. The channels go through one table of services; tests point it at a
// fake device to inject short reads, failures and a write log.
#include <cstdint>

namespace rovnice::platform {

enum class StandardStream { Input, Output, Error };

using Handle = std::intptr_t;
inline constexpr Handle kInvalidHandle = -1;  // the standard handle is not available
inline constexpr Handle kNullHandle = 0;      // the process has no such handle at all

// Neither of the two values above: a handle that can be asked for its kind, read,
// written and closed.
constexpr bool IsUsable(Handle handle) { return handle != kInvalidHandle && handle != kNullHandle; }

enum class DeviceKind { Character, Other, Unknown };

struct ReadResult {
  std::uint32_t count = 0;  // bytes read; 0 is end of input (a broken pipe reads as 0 too)
  std::int32_t error = 0;   // nonzero: the read failed with this platform error number
};

struct DeviceServices {
  Handle (*standardHandle)(StandardStream stream);
  DeviceKind (*deviceKind)(Handle handle);
  ReadResult (*read)(Handle handle, std::uint8_t* buffer, std::uint32_t capacity);
  // Hands over every byte (short and interrupted writes are retried); returns 0 or
  // the platform error number of the failure.
  std::int32_t (*write)(Handle handle, const std::uint8_t* bytes, std::uint32_t count);
  void (*close)(Handle handle);
};

const DeviceServices& NativeDevices();

// The table in use: the native one unless a test swapped it.
const DeviceServices& Devices();
void UseDevices(const DeviceServices* services);  // nullptr restores the native table

}  // namespace rovnice::platform
