#pragma once
// The standard handles on Windows, written once over the kernel calls they make:
// `Kernel` has GetStdHandle, GetFileType, ReadFile and WriteFile (without the
// OVERLAPPED), CloseHandle, GetLastError and SetLastError as static functions. The
// program puts the system's own behind them (Win32Devices.cpp); tests put a kernel
// that answers as Wine never does: a write that takes part of its bytes, a device of
// no named kind, a close that fails.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/Devices.h"

namespace rovnice::platform {

template <class Kernel>
struct Win32Devices {
  static HANDLE Native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

  static Handle StandardHandle(StandardStream stream) {
    DWORD which = STD_INPUT_HANDLE;
    if (stream == StandardStream::Output) which = STD_OUTPUT_HANDLE;
    if (stream == StandardStream::Error) which = STD_ERROR_HANDLE;
    const HANDLE handle = Kernel::GetStdHandle(which);
    if (handle == INVALID_HANDLE_VALUE) return kInvalidHandle;
    if (handle == nullptr) return kNullHandle;
    return reinterpret_cast<Handle>(handle);
  }

  static DeviceKind Kind(Handle handle) {
    if (!IsUsable(handle)) return DeviceKind::Unknown;
    Kernel::SetLastError(NO_ERROR);
    // A parent may pass a handle that is not open or is no file at all (Windows hands
    // it on as it is; Wine passes a null handle instead): GetFileType fails on it.
    const DWORD type = Kernel::GetFileType(Native(handle));
    if (type == FILE_TYPE_CHAR) return DeviceKind::Character;
    // FILE_TYPE_UNKNOWN is a failure only when an error comes with it; a handle of a
    // kind the system has no name for (a device whose driver reports a type other
    // than disk, character or pipe) is still usable. Wine has no such device.
    if (type == FILE_TYPE_UNKNOWN && Kernel::GetLastError() != NO_ERROR) return DeviceKind::Unknown;
    return DeviceKind::Other;
  }

  static ReadResult Read(Handle handle, std::uint8_t* buffer, std::uint32_t capacity) {
    DWORD count = 0;
    // A read that succeeds leaves the last error as it was, also at the end of a file
    // (0 bytes): only a failed read has an error number.
    if (Kernel::ReadFile(Native(handle), buffer, capacity, &count)) return ReadResult{count, 0};
    const DWORD error = Kernel::GetLastError();
    // The writing end of the pipe has gone: that is the end of input.
    if (error == ERROR_BROKEN_PIPE) return ReadResult{};
    return ReadResult{0, static_cast<std::int32_t>(error)};
  }

  static std::int32_t Write(Handle handle, const std::uint8_t* bytes, std::uint32_t count) {
    while (count > 0) {
      DWORD written = 0;
      if (!Kernel::WriteFile(Native(handle), bytes, count, &written)) {
        return static_cast<std::int32_t>(Kernel::GetLastError());
      }
      // A write that takes nothing would never end the loop; the device is stuck (a
      // full pipe in no-wait mode). One that takes part goes on with the rest: Windows
      // does so on a byte-mode no-wait pipe with some room, where Wine takes nothing.
      if (written == 0) return ERROR_WRITE_FAULT;
      bytes += written;
      count -= written;
    }
    return 0;
  }

  static void Close(Handle handle) {
    if (IsUsable(handle)) Kernel::CloseHandle(Native(handle));
  }

  static constexpr DeviceServices kServices{&StandardHandle, &Kind, &Read, &Write, &Close};
};

}  // namespace rovnice::platform
