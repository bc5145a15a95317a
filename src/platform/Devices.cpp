/*
 * Keeps the device table in use; null selects the native one, so no set-up call is needed.
 */
#include "platform/Devices.h"

namespace rovnice::platform {
namespace {
const DeviceServices* gDevices = nullptr;
}  // namespace

const DeviceServices& Devices() { return gDevices != nullptr ? *gDevices : NativeDevices(); }

void UseDevices(const DeviceServices* services) { gDevices = services; }

}  // namespace rovnice::platform
