/*
 * Looks the handle up afresh on each call, so no channel state is involved.
 */
#include "errors/DirectWrite.h"

namespace rovnice {

void WriteLineDirectly(platform::StandardStream stream, const std::uint8_t* bytes, std::size_t count) {
  const platform::DeviceServices& devices = platform::Devices();
  const platform::Handle handle = devices.standardHandle(stream);
  if (!platform::IsUsable(handle)) return;
  // The count must fit in 32 bits; higher bits are cut off.
  devices.write(handle, bytes, static_cast<std::uint32_t>(count));
  static constexpr std::uint8_t kLineEnd[] = {'\r', '\n'};
  devices.write(handle, kLineEnd, sizeof kLineEnd);
}

}  // namespace rovnice
