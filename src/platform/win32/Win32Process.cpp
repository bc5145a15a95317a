// Process services on Windows.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/Process.h"

namespace rovnice::platform {
namespace {

const char* gProgramPath = nullptr;

std::u16string WithoutDirectory(std::u16string path) {
  const std::size_t slash = path.find_last_of(u"\\/:");
  if (slash != std::u16string::npos) path.erase(0, slash + 1);
  return path;
}

// The file of a loaded module (null: the program itself); empty when it has none.
std::u16string ModuleFileName(HMODULE module) {
  std::u16string path(MAX_PATH, u'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(module, reinterpret_cast<wchar_t*>(path.data()), size);
    if (length == 0) return {};
    // A full buffer means the name was cut: try again with more room.
    if (length < size || path.size() >= 32768) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The path the program was started by, read as bytes of the ANSI code page.
std::u16string StartPathName() {
  if (gProgramPath == nullptr || gProgramPath[0] == '\0') return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, gProgramPath, -1, nullptr, 0);
  if (length <= 1) return {};
  std::u16string path(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, gProgramPath, -1, reinterpret_cast<wchar_t*>(path.data()), length);
  path.resize(static_cast<std::size_t>(length - 1));
  return path;
}

// The registers handed to the filter with the failure.
#if defined(__i386__) || defined(_M_IX86)
// The x86 RtlCaptureContext reads its caller's frame through EBP, which an optimised
// build does not keep as a frame pointer: with any other value in EBP it faults.
// The control registers are filled here instead, with the failure's own address.
void CaptureFailureContext(CONTEXT& context, const void* codeAddress) {
  const auto frame = reinterpret_cast<DWORD>(__builtin_frame_address(0));
  context.ContextFlags = CONTEXT_CONTROL;
  context.Eip = reinterpret_cast<DWORD>(codeAddress);
  context.Ebp = frame;
  context.Esp = frame;
}
#else
void CaptureFailureContext(CONTEXT& context, const void*) { RtlCaptureContext(&context); }
#endif

}  // namespace

void PrepareProcess(const char* programPath) {
  gProgramPath = programPath;
  // A console program reports its own failures: the last-chance filter must not
  // open a failure dialog or start a debugger, only tell whether one is attached.
  // Without this, Windows shows its "has stopped working" box and the program waits
  // for a click before its report; Wine never shows one, so no test sees it.
  SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
}

std::u16string ProgramFileName() {
  std::u16string path = ModuleFileName(nullptr);
  if (path.empty()) path = StartPathName();
  return WithoutDirectory(path);
}

bool FindModule(const void* address, ModuleInfo& module) {
  MEMORY_BASIC_INFORMATION memory{};
  if (VirtualQuery(address, &memory, sizeof memory) == 0) return false;
  if (memory.State != MEM_COMMIT || memory.AllocationBase == nullptr) return false;
  // A module is mapped as one allocation: its base is the module handle.
  const auto base = static_cast<HMODULE>(memory.AllocationBase);
  std::u16string path = ModuleFileName(base);
  if (path.empty()) return false;
  module.fileName = WithoutDirectory(path);
  module.loadAddress = reinterpret_cast<std::uintptr_t>(memory.AllocationBase);
  return true;
}

bool LastChanceFilterGoesOn(std::uint32_t faultCode, const void* codeAddress) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = faultCode;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = const_cast<void*>(codeAddress);
  CONTEXT context{};
  CaptureFailureContext(context, codeAddress);
  EXCEPTION_POINTERS pointers{&record, &context};
  // EXCEPTION_CONTINUE_SEARCH (0): a debugger wants the failure; we step aside.
  return UnhandledExceptionFilter(&pointers) != EXCEPTION_CONTINUE_SEARCH;
}

void ExitWithCode(std::int32_t code) { ExitProcess(static_cast<UINT>(code)); }

}  // namespace rovnice::platform
