#pragma once
// The standard handles the Windows parent launcher (windows_parent.cpp) can make,
// as the words of its SET-UPS list. The end-to-end runner checks a case's
// `windows-parent:` against this list when it reads the case file.
#include <array>
#include <string_view>

namespace rovnice::windows_parent {

struct SetUpWord {
  std::string_view word;   // as the list writes it
  std::string_view place;  // input, output, error; empty for a way of starting
  std::string_view kind;   // what takes that place ("null": no handle at all)
};

inline constexpr std::array kSetUpWords = {
    SetUpWord{"input", "input", "null"},
    SetUpWord{"output", "output", "null"},
    SetUpWord{"error", "error", "null"},
    SetUpWord{"input=pipe-closed", "input", "pipe-closed"},
    SetUpWord{"input=write-only-file", "input", "write-only-file"},
    SetUpWord{"output=nowait-pipe", "output", "nowait-pipe"},
    SetUpWord{"output=file", "output", "file"},
    SetUpWord{"debugger", "", "debugger"},
    SetUpWord{"exit-code", "", "exit-code"},
};

// nullptr for a word the launcher does not know.
constexpr const SetUpWord* FindSetUpWord(std::string_view word) {
  for (const SetUpWord& known : kSetUpWords) {
    if (known.word == word) return &known;
  }
  return nullptr;
}

}  // namespace rovnice::windows_parent
