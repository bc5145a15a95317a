/*
 * Decides whether a case cannot run because its program would start through qemu-i386, and gives
 * the reason as text. The questions about the case itself come first; only when it types Ctrl+C or
 * has a debugger as parent is the program file's header read, and only for an x86 program the
 * system's binfmt entry. Nothing is remembered between calls.
 */
#include "EmulatedWindowsProgram.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace rovnice::conform {
namespace {

bool TypesCtrlC(const Case& c) {
  const bool terminal = c.input->name.starts_with("terminal");
  return terminal && std::any_of(c.steps.begin(), c.steps.end(), [](const Step& step) {
           return step.kind == Step::Kind::Send && step.bytes.find('\x03') != std::string::npos;
         });
}

// The launcher attaches itself as the program's debugger.
bool RunsUnderADebugger(const Case& c) { return c.windowsParent.find("debugger") != std::string::npos; }

std::uint32_t LittleEndian(const std::array<unsigned char, 4>& bytes, std::size_t count) {
  std::uint32_t value = 0;
  // The highest-indexed byte goes in first and ends up most significant: bytes 4C 01 with a count
  // of 2 give 0x01, then 0x014C.
  for (std::size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

// A PE file for 32-bit x86: the machine field (0x14C) after the "PE\0\0" signature
// that the DOS header's field at 0x3C points to.
bool IsWindowsX86Program(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<unsigned char, 4> field{};
  auto read = [&](std::streamoff offset) {
    file.seekg(offset);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(field.data()), 4));
  };
  if (!read(0x3C)) return false;
  // The offset comes from the file itself and may point past its end; the read then fails and the
  // answer is false.
  const std::streamoff header = LittleEndian(field, 4);
  if (!read(header) || LittleEndian(field, 4) != 0x00004550u) return false;
  return read(header + 4) && LittleEndian(field, 2) == 0x014Cu;
}

// 32-bit x86 Linux programs, Wine's loader among them, handed to qemu-i386.
bool X86ThroughQemu() {
  // Without this entry the extraction fails, which counts as not enabled.
  std::ifstream entry("/proc/sys/fs/binfmt_misc/qemu-i386");
  std::string state;
  return static_cast<bool>(entry >> state) && state == "enabled";
}

}  // namespace

std::optional<std::string> WhyEmulationCannotRun(const Case& c, const std::vector<std::string>& command,
                                                 const Platform& platform) {
  if (!platform.wine || command.empty()) return std::nullopt;
  const bool ctrlC = TypesCtrlC(c);
  const bool debugger = RunsUnderADebugger(c);
  if (!ctrlC && !debugger) return std::nullopt;
  if (!IsWindowsX86Program(command.back()) || !X86ThroughQemu()) return std::nullopt;
  // A case with both Ctrl+C and a debugger gets this reason alone.
  if (ctrlC) {
    return "32-bit programs start through qemu-i386 here, and Wine delivers Ctrl+C to a 32-bit "
           "console program by a signal that qemu-i386 does not survive; the 64-bit program runs this case";
  }
  return "32-bit programs start through qemu-i386 here, where Wine does not tell a 32-bit program that "
         "its parent attached as its debugger; the 64-bit program runs this case";
}

}  // namespace rovnice::conform
