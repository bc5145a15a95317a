/*
 * Copies a program into a scratch folder, below directories with filler names when the full path
 * must have an exact length. Place works out and creates the directories first, because the copy
 * needs them to exist.
 */
#include "ProgramCopy.h"

#include <algorithm>
#include <stdexcept>

namespace rovnice::conform {
namespace {

constexpr std::size_t kLongestComponent = 200;

}  // namespace

ProgramCopy::ProgramCopy(const std::filesystem::path& original, const std::string& name, std::size_t pathLength,
                         std::size_t extraLength) {
  const std::string fileName = name.empty() ? original.filename().string() : name + original.extension().string();
  path_ = Place(fileName, pathLength, extraLength);
  std::filesystem::copy_file(original, path_);
}

std::filesystem::path ProgramCopy::Place(const std::string& fileName, std::size_t pathLength,
                                         std::size_t extraLength) const {
  std::filesystem::path folder = root_.path();
  if (pathLength > 0) {
    // Directories of 'd' fill the path up to the length: "/d" at least, so one
    // character alone cannot be filled.
    const std::size_t fixed = extraLength + folder.string().size() + 1 + fileName.size();
    // A length equal to fixed is allowed: the file then lies directly in the scratch folder.
    if (pathLength < fixed || pathLength == fixed + 1) {
      throw std::runtime_error("no path of " + std::to_string(pathLength) + " characters holds " + fileName + " in " +
                               folder.string());
    }
    std::size_t missing = pathLength - fixed;
    while (missing > 0) {
      std::size_t component = std::min(missing - 1, kLongestComponent);
      // A single character left over could not become a directory, so this one gives up a
      // character: with 202 missing, 200 is cut to 199, which takes 200 with its slash and leaves
      // 2 for "/d".
      if (missing - (component + 1) == 1) --component;
      folder /= std::string(component, 'd');
      missing -= component + 1;
    }
  }
  std::filesystem::create_directories(folder);
  return folder / fileName;
}

}  // namespace rovnice::conform
