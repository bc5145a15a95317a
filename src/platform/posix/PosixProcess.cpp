// Process services on POSIX.
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "platform/Process.h"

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

// File names are bytes here; read them as UTF-8, a bad sequence as U+FFFD.
std::u16string DecodeFileName(const char* name) {
  std::u16string text;
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  for (std::size_t i = 0; bytes[i] != 0;) {
    const unsigned lead = bytes[i];
    std::size_t extra = 0;
    char32_t code = lead;
    if (lead >= 0xF0 && lead < 0xF8) { extra = 3; code = lead & 0x07u; }
    else if (lead >= 0xE0) { extra = 2; code = lead & 0x0Fu; }
    else if (lead >= 0xC0) { extra = 1; code = lead & 0x1Fu; }
    else if (lead >= 0x80) { extra = 4; }  // a stray continuation byte
    std::size_t k = 1;
    for (; extra != 4 && k <= extra && (bytes[i + k] & 0xC0u) == 0x80u; ++k) {
      code = (code << 6) | (bytes[i + k] & 0x3Fu);
    }
    if (extra == 4 || k <= extra || lead >= 0xF8 || code > 0x10FFFF) {
      code = 0xFFFD;
      k = 1;
    }
    i += k;
    if (code >= 0x10000) {
      text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(code));
    }
  }
  return text;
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
    return DecodeFileName(WithoutDirectory(path));
  }
  if (gProgramPath != nullptr) return DecodeFileName(WithoutDirectory(gProgramPath));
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
