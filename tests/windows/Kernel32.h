/*
 * Lets a program start a child process with chosen standard handles, wait for it and read its exit
 * code without including windows.h. StartupInfo carries the handles into CreateProcessA, and
 * ProcessInformation brings back those to wait on and close.
 */
#pragma once
// The few kernel32 services the test launcher needs, declared with the types and
// layouts of the Windows ABI.
#include <cstdint>

namespace rovnice::windows {

using Handle = void*;

// Not constexpr, because a constant expression cannot contain reinterpret_cast.
inline const Handle kInvalidHandle = reinterpret_cast<Handle>(static_cast<std::intptr_t>(-1));
// The conversion wraps modulo 2^32, so -10 becomes 0xFFFFFFF6.
constexpr std::uint32_t kStdInputHandle = static_cast<std::uint32_t>(-10);
constexpr std::uint32_t kStdOutputHandle = static_cast<std::uint32_t>(-11);
constexpr std::uint32_t kStdErrorHandle = static_cast<std::uint32_t>(-12);
constexpr std::uint32_t kHandleFlagInherit = 0x1;
constexpr std::uint32_t kStartfUseStdHandles = 0x100;
constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

// Field order and widths are ABI: with natural padding it takes 104 bytes on 64-bit, 68 on 32-bit.
// Set size to sizeof(StartupInfo); input, output and error count only with kStartfUseStdHandles in
// flags.
struct StartupInfo {
  std::uint32_t size;
  char* reserved;
  char* desktop;
  char* title;
  std::uint32_t x, y, xSize, ySize, xCountChars, yCountChars, fillAttribute;
  std::uint32_t flags;
  std::uint16_t showWindow;
  std::uint16_t reserved2Size;
  std::uint8_t* reserved2;
  Handle input;
  Handle output;
  Handle error;
};

// The caller owns both handles and must close each.
struct ProcessInformation {
  Handle process;
  Handle thread;
  std::uint32_t processId;
  std::uint32_t threadId;
};

extern "C" {
__declspec(dllimport) Handle __stdcall GetStdHandle(std::uint32_t which);
__declspec(dllimport) int __stdcall SetHandleInformation(Handle handle, std::uint32_t mask, std::uint32_t flags);
__declspec(dllimport) int __stdcall CreateProcessA(const char* application, char* commandLine, void* processAttributes,
                                                   void* threadAttributes, int inheritHandles,
                                                   std::uint32_t creationFlags, void* environment,
                                                   const char* currentDirectory, StartupInfo* startupInfo,
                                                   ProcessInformation* processInformation);
__declspec(dllimport) std::uint32_t __stdcall WaitForSingleObject(Handle handle, std::uint32_t milliseconds);
// Wait first: a running process yields 259.
__declspec(dllimport) int __stdcall GetExitCodeProcess(Handle process, std::uint32_t* exitCode);
__declspec(dllimport) int __stdcall CloseHandle(Handle handle);
__declspec(dllimport) std::uint32_t __stdcall GetLastError();
}

}  // namespace rovnice::windows
