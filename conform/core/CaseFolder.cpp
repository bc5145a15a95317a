/*
 * Loads a folder in one pass: the platform values first, since parsing each case file needs the
 * platform names, then the case files in sorted order. A file that fails is recorded in `broken`
 * beside whatever did load, so one bad file doesn't hide the cases of the others.
 */
#include "CaseFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ByteText.h"
#include "CaseFile.h"

namespace rovnice::conform {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw CaseFileError("cannot read " + EscapeBytes(path.string()));
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

}  // namespace

PlatformValues LoadPlatformValues(const std::filesystem::path& folder) {
  const std::filesystem::path valuesFile = folder / "platform.values";
  return ParsePlatformValues(valuesFile.string(), ReadFile(valuesFile));
}

CaseFolder LoadCaseFolder(const std::filesystem::path& folder) {
  CaseFolder loaded;
  try {
    loaded.values = LoadPlatformValues(folder);
  } catch (const std::exception& error) {
    loaded.broken.push_back({"platform_values", error.what()});
  }
  const std::vector<std::string> platforms = PlatformNames(loaded.values);

  std::vector<std::filesystem::path> files;
  std::error_code listing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, listing)) {
    if (entry.path().extension() == ".cases") files.push_back(entry.path());
  }
  if (listing) {
    loaded.broken.push_back({"case_folder", "cannot list " + EscapeBytes(folder.string()) + ": " + listing.message()});
  }
  // Directory iteration has no defined order; sorting makes the order of cases repeatable.
  std::sort(files.begin(), files.end());

  for (const auto& path : files) {
    const std::string suite = path.stem().string();
    try {
      // The whole file is parsed before its first case is moved, so a mistake on its last line
      // leaves none of its cases in `loaded`.
      for (Case& c : ParseCaseFile(path.filename().string(), suite, ReadFile(path), platforms)) {
        loaded.cases.push_back(std::move(c));
      }
    } catch (const std::exception& error) {
      loaded.broken.push_back({suite, error.what()});
    }
  }
  return loaded;
}

}  // namespace rovnice::conform
