// windows-parent PROGRAM SET-UPS: starts PROGRAM as a Windows parent does, with
// standard handles that only a Windows parent can make, and waits for it.
//
// SET-UPS is a comma-separated list (the end-to-end runner passes it as one word) of
// the words of WindowsParentSetUps.h:
//   input, output, error   a null handle in that place (no such handle at all)
//   input=pipe-closed      an anonymous pipe (CreatePipe) that holds all of this
//                          launcher's own standard input, its writer closed before
//                          the start: reading past the bytes fails with a broken pipe
//   input=write-only-file  a file opened for writing only: every read is refused
//   output=nowait-pipe     a named pipe in no-wait mode (PIPE_NOWAIT) whose reader
//                          never reads and whose buffer is already full: a write
//                          succeeds with 0 bytes taken
//   output=file            a disk file; its bytes go to this launcher's standard
//                          output once the program has ended
//   debugger               runs the program under this launcher as its debugger
//   exit-code              writes the program's full 32-bit exit code to standard
//                          error when it has ended ("exit code 0xE0524F56" CR LF)
// Every other handle is the launcher's own. Exits with the program's exit code (a
// Linux parent of Wine sees its low byte only); 120 when it cannot start it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WindowsParentSetUps.h"

namespace {

constexpr int kCannotStart = 120;

struct SetUps {
  std::string input;  // "" (the launcher's own), "null", "pipe-closed", "write-only-file"
  std::string output;  // "", "null", "nowait-pipe", "file"
  std::string error;   // "", "null"
  bool debugger = false;
  bool exitCode = false;
};

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    words.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return words;
    start = comma + 1;
  }
}

bool ParseSetUps(const std::string& list, SetUps& setUps) {
  for (const std::string& word : Split(list)) {
    const rovnice::windows_parent::SetUpWord* known = rovnice::windows_parent::FindSetUpWord(word);
    if (known == nullptr) return false;
    const std::string kind(known->kind);
    if (known->place == "input") setUps.input = kind;
    if (known->place == "output") setUps.output = kind;
    if (known->place == "error") setUps.error = kind;
    if (known->kind == "debugger") setUps.debugger = true;
    if (known->kind == "exit-code") setUps.exitCode = true;
  }
  return true;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "windows-parent: %s failed: error %lu\n", what, static_cast<unsigned long>(GetLastError()));
  std::exit(kCannotStart);
}

SECURITY_ATTRIBUTES Inheritable() {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.bInheritHandle = TRUE;
  return attributes;
}

// The launcher's own handle, made inheritable so that the child receives it.
HANDLE Own(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  return handle;
}

std::string ReadAll(HANDLE from) {
  std::string bytes;
  char block[4096];
  DWORD count = 0;
  while (ReadFile(from, block, sizeof block, &count, nullptr) && count > 0) bytes.append(block, count);
  return bytes;
}

void WriteAll(HANDLE to, const std::string& bytes) {
  DWORD written = 0;
  if (!bytes.empty() && !WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    Fail("writing");
  }
}

// The reading end of an anonymous pipe that holds the launcher's own input; its
// writer is closed, so a read past the bytes fails with ERROR_BROKEN_PIPE.
HANDLE ClosedPipeWithOwnInput() {
  const std::string bytes = ReadAll(GetStdHandle(STD_INPUT_HANDLE));
  SECURITY_ATTRIBUTES attributes = Inheritable();
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  if (!CreatePipe(&reader, &writer, &attributes, static_cast<DWORD>(bytes.size() + 4096))) Fail("CreatePipe");
  SetHandleInformation(writer, HANDLE_FLAG_INHERIT, 0);
  WriteAll(writer, bytes);
  CloseHandle(writer);
  return reader;
}

std::string TemporaryFileName() {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  if (GetTempPathA(MAX_PATH, folder) == 0 || GetTempFileNameA(folder, "rov", 0, name) == 0) Fail("GetTempFileName");
  return name;
}

HANDLE OpenFile(const std::string& name, DWORD access) {
  SECURITY_ATTRIBUTES attributes = Inheritable();
  const HANDLE file = CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("CreateFile");
  return file;
}

// The writing end of a named pipe in no-wait mode, already full: its reader (kept
// open by the launcher, `reader`) never reads.
HANDLE FullNoWaitPipe(HANDLE& reader) {
  const std::string name = "\\\\.\\pipe\\rovnice-windows-parent-" + std::to_string(GetCurrentProcessId());
  SECURITY_ATTRIBUTES attributes = Inheritable();
  const HANDLE writer = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1,
                                         4096, 4096, 0, &attributes);
  if (writer == INVALID_HANDLE_VALUE) Fail("CreateNamedPipe");
  reader = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (reader == INVALID_HANDLE_VALUE) Fail("opening the named pipe");
  const std::string block(4096, 'x');
  for (int i = 0; i < 1024; ++i) {
    DWORD written = 0;
    if (!WriteFile(writer, block.data(), static_cast<DWORD>(block.size()), &written, nullptr)) Fail("filling the pipe");
    if (written == 0) return writer;
  }
  std::fputs("windows-parent: the no-wait pipe never filled\n", stderr);
  std::exit(kCannotStart);
}

// As a debugger: every event is let go on, every exception left to the program.
DWORD DebugUntilExit(const PROCESS_INFORMATION& process) {
  for (;;) {
    DEBUG_EVENT event{};
    if (!WaitForDebugEvent(&event, INFINITE)) Fail("WaitForDebugEvent");
    DWORD answer = DBG_CONTINUE;
    if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
        event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
      answer = DBG_EXCEPTION_NOT_HANDLED;
    }
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) CloseHandle(event.u.CreateProcessInfo.hFile);
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile != nullptr) {
      CloseHandle(event.u.LoadDll.hFile);
    }
    const bool ended = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT && event.dwProcessId == process.dwProcessId;
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    if (ended) return event.u.ExitProcess.dwExitCode;
  }
}

}  // namespace

int main(int argc, char** argv) {
  SetUps setUps;
  if (argc != 3 || !ParseSetUps(argv[2], setUps)) {
    std::fputs("usage: windows-parent PROGRAM SET-UP[,SET-UP...]\n", stderr);
    return kCannotStart;
  }
  std::vector<HANDLE> ours;  // handles made here for the child, closed when it runs
  HANDLE pipeReader = nullptr;
  std::string outputFile;
  std::string inputFile;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Own(STD_INPUT_HANDLE);
  startup.hStdOutput = Own(STD_OUTPUT_HANDLE);
  startup.hStdError = Own(STD_ERROR_HANDLE);
  if (setUps.input == "null") startup.hStdInput = nullptr;
  if (setUps.input == "pipe-closed") ours.push_back(startup.hStdInput = ClosedPipeWithOwnInput());
  if (setUps.input == "write-only-file") {
    inputFile = TemporaryFileName();
    ours.push_back(startup.hStdInput = OpenFile(inputFile, GENERIC_WRITE));
  }
  if (setUps.output == "null") startup.hStdOutput = nullptr;
  if (setUps.output == "nowait-pipe") ours.push_back(startup.hStdOutput = FullNoWaitPipe(pipeReader));
  if (setUps.output == "file") {
    outputFile = TemporaryFileName();
    ours.push_back(startup.hStdOutput = OpenFile(outputFile, GENERIC_WRITE));
  }
  if (setUps.error == "null") startup.hStdError = nullptr;

  std::string commandLine = std::string("\"") + argv[1] + "\"";
  PROCESS_INFORMATION process{};
  const DWORD flags = setUps.debugger ? DEBUG_ONLY_THIS_PROCESS : 0;
  if (!CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "windows-parent: cannot start %s: error %lu\n", argv[1],
                 static_cast<unsigned long>(GetLastError()));
    return kCannotStart;
  }
  // Only the child holds them now, so that it alone decides when they end.
  for (const HANDLE handle : ours) CloseHandle(handle);

  DWORD code = kCannotStart;
  if (setUps.debugger) {
    code = DebugUntilExit(process);
  } else {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (pipeReader != nullptr) CloseHandle(pipeReader);
  if (!inputFile.empty()) DeleteFileA(inputFile.c_str());
  if (!outputFile.empty()) {
    const HANDLE file = CreateFileA(outputFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("reading the output file");
    WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), ReadAll(file));
    CloseHandle(file);
    DeleteFileA(outputFile.c_str());
  }
  if (setUps.exitCode) {
    char line[32];
    const int length = std::snprintf(line, sizeof line, "exit code 0x%08lX\r\n", static_cast<unsigned long>(code));
    WriteAll(GetStdHandle(STD_ERROR_HANDLE), std::string(line, static_cast<std::size_t>(length)));
  }
  return static_cast<int>(code);
}
