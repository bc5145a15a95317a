// Process services on POSIX.
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "platform/Process.h"
#include "platform/posix/DecodeUtf8.h"

// Placed by the linker at the start of the executable's image and at the end of its
// data; the pair bounds the program's own module, static or position independent.
extern "C" {
extern const char __executable_start[] __attribute__((weak));
extern const char _end[] __attribute__((weak));
}

namespace rovnice::platform {
namespace {

const char* gProgramPath = nullptr;

const char* WithoutDirectory(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

void PrepareProcess(const char* programPath) {
  gProgramPath = programPath;
  // A reader that has gone away must show as a write error number, not end us.
  std::signal(SIGPIPE, SIG_IGN);
}

std::u16string ProgramFileName() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0) {
    path[length] = '\0';
    return DecodeUtf8(WithoutDirectory(path));
  }
  if (gProgramPath != nullptr) return DecodeUtf8(WithoutDirectory(gProgramPath));
  return {};
}

bool FindModule(const void* address, ModuleInfo& module) {
  if (__executable_start == nullptr || _end == nullptr) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const auto start = reinterpret_cast<std::uintptr_t>(__executable_start);
  const auto end = reinterpret_cast<std::uintptr_t>(_end);
  if (at < start || at >= end) return false;
  module.fileName = ProgramFileName();
  if (module.fileName.empty()) return false;
  module.loadAddress = start;
  return true;
}

bool LastChanceFilterGoesOn(std::uint32_t, const void*) { return true; }

void ExitWithCode(std::int32_t code) { _exit(code); }

}  // namespace rovnice::platform
