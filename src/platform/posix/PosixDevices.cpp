// The standard handles on POSIX: file descriptors 0, 1 and 2. A handle is the
// descriptor plus one, so that descriptor 0 never reads as the null handle.
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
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

// A descriptor the parent left non-blocking answers "not yet" where a Windows pipe
// or console would simply wait. Waits until it is ready for `events`, without
// touching its flags, which the parent shares. A hang-up or error wakes it too: the
// read or write tried next gives its own answer. False when poll itself fails.
bool AwaitReady(int descriptor, short events) {
  pollfd wanted{descriptor, events, 0};
  for (;;) {
    if (::poll(&wanted, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool NotReadyYet(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

ReadResult Read(Handle handle, std::uint8_t* buffer, std::uint32_t capacity) {
  const int descriptor = DescriptorOf(handle);
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, capacity);
    if (count >= 0) return ReadResult{static_cast<std::uint32_t>(count), 0};
    const int error = errno;
    if (error == EINTR) continue;
    if (NotReadyYet(error) && AwaitReady(descriptor, POLLIN)) continue;
    // The writer at the other end has gone: that is the end of input.
    if (error == EPIPE || error == ECONNRESET) return ReadResult{};
    return ReadResult{0, error};
  }
}

std::int32_t Write(Handle handle, const std::uint8_t* bytes, std::uint32_t count) {
  const int descriptor = DescriptorOf(handle);
  while (count > 0) {
    const ssize_t written = ::write(descriptor, bytes, count);
    if (written < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      if (NotReadyYet(error) && AwaitReady(descriptor, POLLOUT)) continue;
      return error;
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
