// The standard handles on POSIX: file descriptors 0, 1 and 2. A handle is the
// descriptor plus one, so that descriptor 0 never reads as the null handle.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Devices.h"

namespace rovnice::platform {
namespace {

int DescriptorOf(Handle handle) { return static_cast<int>(handle - 1); }
Handle HandleOf(int descriptor) { return static_cast<Handle>(descriptor) + 1; }

Handle StandardHandle(StandardStream stream) {
  int descriptor = STDIN_FILENO;
  if (stream == StandardStream::Output) descriptor = STDOUT_FILENO;
  if (stream == StandardStream::Error) descriptor = STDERR_FILENO;
  // A descriptor that is not open counts as a handle that cannot be obtained.
  if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) return kInvalidHandle;
  return HandleOf(descriptor);
}

DeviceKind Kind(Handle handle) {
  if (!IsUsable(handle)) return DeviceKind::Unknown;
  struct stat status {};
  if (fstat(DescriptorOf(handle), &status) != 0) return DeviceKind::Unknown;
  // Terminals and /dev/null are character devices: the console of this platform.
  return S_ISCHR(status.st_mode) ? DeviceKind::Character : DeviceKind::Other;
}

ReadResult Read(Handle handle, std::uint8_t* buffer, std::uint32_t capacity) {
  for (;;) {
    const ssize_t count = ::read(DescriptorOf(handle), buffer, capacity);
    if (count >= 0) return ReadResult{static_cast<std::uint32_t>(count), 0};
    if (errno == EINTR) continue;
    // The writer at the other end has gone: that is the end of input.
    if (errno == EPIPE || errno == ECONNRESET) return ReadResult{};
    return ReadResult{0, errno};
  }
}

std::int32_t Write(Handle handle, const std::uint8_t* bytes, std::uint32_t count) {
  while (count > 0) {
    const ssize_t written = ::write(DescriptorOf(handle), bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    count -= static_cast<std::uint32_t>(written);
  }
  return 0;
}

void Close(Handle handle) {
  if (IsUsable(handle)) ::close(DescriptorOf(handle));
}

constexpr DeviceServices kNativeDevices{&StandardHandle, &Kind, &Read, &Write, &Close};

}  // namespace

const DeviceServices& NativeDevices() { return kNativeDevices; }

}  // namespace rovnice::platform
