// The standard handles on Windows: the console and file services of the kernel.
#include "platform/win32/Win32Devices.h"

namespace rovnice::platform {
namespace {

// The system's own services, called directly. A type of this file alone, so the
// devices built on it stay this file's own functions, as if written here.
struct KernelCalls {
  static HANDLE GetStdHandle(DWORD which) { return ::GetStdHandle(which); }
  static DWORD GetFileType(HANDLE handle) { return ::GetFileType(handle); }
  static BOOL ReadFile(HANDLE handle, void* buffer, DWORD capacity, DWORD* count) {
    return ::ReadFile(handle, buffer, capacity, count, nullptr);
  }
  static BOOL WriteFile(HANDLE handle, const void* bytes, DWORD count, DWORD* written) {
    return ::WriteFile(handle, bytes, count, written, nullptr);
  }
  static BOOL CloseHandle(HANDLE handle) { return ::CloseHandle(handle); }
  static DWORD GetLastError() { return ::GetLastError(); }
  static void SetLastError(DWORD error) { ::SetLastError(error); }
};

}  // namespace

const DeviceServices& NativeDevices() { return Win32Devices<KernelCalls>::kServices; }

}  // namespace rovnice::platform
