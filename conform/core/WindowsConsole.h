#pragma once
// A terminal given to a Windows program under Wine becomes a Windows console that
// Wine draws on it: Enter is typed as CR, end of input as Ctrl+Z and Enter, and
// beside the program's own bytes the terminal receives the console's escape
// sequences (it hides and shows the cursor around each update) and its echo of
// every typed line. These helpers type as a user of such a console does and take
// the console's additions away again, so that the program's bytes are compared
// as they are on Linux.
#include <cstddef>
#include <string>
#include <vector>

namespace rovnice::conform {

// The keys a user presses for bytes written for a Linux terminal: a line end (LF
// or CR LF) is Enter, which the console receives as CR.
std::string TypedAtConsole(const std::string& bytes);

// What a user types to end the input at a console: Ctrl+Z, then Enter.
inline constexpr const char* kConsoleEndOfInput = "\x1a\r";

// The terminal's bytes without escape sequences (CSI, OSC and two-byte ones); an
// unfinished sequence at the end is left out too.
std::string WithoutEscapes(const std::string& screen);

class ConsoleEcho {
 public:
  // Keys typed when the program had written `written` bytes: the console echoes
  // printable characters as they are, control keys as ^ and a letter (Ctrl+Z as
  // ^Z) and each Enter as CR LF, not before that point; Ctrl+C is not echoed.
  void Typed(const std::string& keys, std::size_t written);

  // The program's bytes among the terminal's: escape sequences and echoes removed;
  // an echo still on its way (only its beginning arrived) is left out as well.
  std::string ProgramBytes(const std::string& screen) const;

 private:
  struct Echo {
    std::string text;
    std::size_t after = 0;
  };
  std::vector<Echo> echoes_;
};

}  // namespace rovnice::conform
