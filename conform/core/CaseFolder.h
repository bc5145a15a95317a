#pragma once
// A folder of case files (*.cases) and its platform.values, read in one go.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Case.h"
#include "Platform.h"

namespace rovnice::conform {

// A file that could not be read or has a mistake: it counts as failed, never as
// skipped.
struct BrokenFile {
  std::string suite;    // the file's name without its extension ("case_folder" for the folder)
  std::string message;  // file:line: what is wrong
};

struct CaseFolder {
  PlatformValues values;
  std::deque<Case> cases;  // in the order of the files' names, then of the files (stable addresses)
  std::vector<BrokenFile> broken;
};

CaseFolder LoadCaseFolder(const std::filesystem::path& folder);

// Only the folder's platform.values; throws CaseFileError when it cannot be read.
PlatformValues LoadPlatformValues(const std::filesystem::path& folder);

}  // namespace rovnice::conform
