/*
 * Resolves the files a command names against the folder current at the call, and looks up program
 * names on PATH.
 */
#include "CommandPaths.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace rovnice::conform {

std::vector<std::string> WithFullPaths(std::vector<std::string> words) {
  namespace fs = std::filesystem;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.empty() || word.front() == '/' || word.front() == '-') continue;
    std::error_code error;
    // A bare first word such as `python3` is left for the PATH lookup even if a file of that name
    // lies here; a later word is expanded only if it exists.
    const bool named = i == 0 ? word.find('/') != std::string::npos : fs::exists(word, error);
    if (!named) continue;
    const fs::path full = fs::absolute(word, error);
    if (!error) words[i] = full.lexically_normal().string();
  }
  return words;
}

bool Executable(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  // `<=` lets a trailing colon count: for `/bin:` the second round starts at 5, the length, and
  // yields an empty folder, which means the current one.
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, colon - start);
    const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
    if (Executable(candidate)) return candidate;
    start = colon + 1;
  }
  return std::nullopt;
}

}  // namespace rovnice::conform
