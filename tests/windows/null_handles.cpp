// null-handles PROGRAM HANDLES: starts PROGRAM the way a Windows parent starts a
// child without some standard handles: CreateProcess with STARTF_USESTDHANDLES and
// a null handle for each one named in HANDLES (a comma-separated list of input,
// output, error). The child gets the launcher's own handle in the other places.
// Waits for the child and exits with its exit code; 120 when it cannot start it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCannotStart = 120;

struct NullHandles {
  bool input = false;
  bool output = false;
  bool error = false;
};

bool ParseHandles(const std::string& list, NullHandles& nulls) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (name == "input") {
      nulls.input = true;
    } else if (name == "output") {
      nulls.output = true;
    } else if (name == "error") {
      nulls.error = true;
    } else {
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// The launcher's own handle, made inheritable so that the child receives it.
HANDLE Passed(DWORD which, bool null) {
  if (null) return nullptr;
  const HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  return handle;
}

}  // namespace

int main(int argc, char** argv) {
  NullHandles nulls;
  if (argc != 3 || !ParseHandles(argv[2], nulls)) {
    std::fputs("usage: null-handles PROGRAM input|output|error[,...]\n", stderr);
    return kCannotStart;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Passed(STD_INPUT_HANDLE, nulls.input);
  startup.hStdOutput = Passed(STD_OUTPUT_HANDLE, nulls.output);
  startup.hStdError = Passed(STD_ERROR_HANDLE, nulls.error);

  std::string commandLine = std::string("\"") + argv[1] + "\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "null-handles: cannot start %s: error %lu\n", argv[1],
                 static_cast<unsigned long>(GetLastError()));
    return kCannotStart;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = kCannotStart;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
