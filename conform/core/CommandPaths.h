#pragma once
// A program runs in a working folder of its own, so a word of its command that
// names a file or folder relative to where the runner was started is passed as
// its full path ("build/rovnice", "python3 rovnice.py").
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rovnice::conform {

// The first word when it holds a '/' (a word without one is looked up on PATH),
// and each later word that is not an option and names an existing file or folder,
// made absolute; every other word as it is.
std::vector<std::string> WithFullPaths(std::vector<std::string> words);

// A file the system can execute.
bool Executable(const std::filesystem::path& path);

// The executable file NAME in the first folder of PATH (else /usr/bin:/bin) that
// has one, as execvp finds it; nothing when none has.
std::optional<std::filesystem::path> FindOnPath(const std::string& name);

}  // namespace rovnice::conform
