#include "CommandPaths.h"

#include <filesystem>

namespace rovnice::conform {

std::vector<std::string> WithFullPaths(std::vector<std::string> words) {
  namespace fs = std::filesystem;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.empty() || word.front() == '/' || word.front() == '-') continue;
    std::error_code error;
    const bool named = i == 0 ? word.find('/') != std::string::npos : fs::exists(word, error);
    if (!named) continue;
    const fs::path full = fs::absolute(word, error);
    if (!error) words[i] = full.lexically_normal().string();
  }
  return words;
}

}  // namespace rovnice::conform
